// Cross-checks of our save files against the platform's standard binary formatter.
//   mono GameRecords.exe dump FILE         read FILE, print its tree as JSON (our dump format)
//   mono GameRecords.exe write FILE        write a tree of several chapters to FILE, print it as JSON
//   mono GameRecords.exe rewrite IN OUT    read IN and write the tree read to OUT
//   mono GameRecords.exe bench RUNS DIR    median time to save and to load a 5 x 10 level, 8 jet tree
// Build: mcs -out:GameRecords.exe Records.cs SaveTool.cs (the assembly name is in the files' library
// record).
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class SaveTool {
  public static int Main(string[] args) {
    try {
      switch (args.Length > 0 ? args[0] : "") {
        case "dump":
          Console.Out.Write(Json(Read(args[1])));
          return 0;
        case "write": {
          GameData tree = SampleTree();
          Write(tree, args[1]);
          Console.Out.Write(Json(tree));
          return 0;
        }
        case "rewrite":
          Write(Read(args[1]), args[2]);
          return 0;
        case "bench":
          return Bench(int.Parse(args[1]), args[2]);
        default:
          Console.Error.WriteLine("usage: dump FILE | write FILE | rewrite IN OUT | bench RUNS DIR");
          return 2;
      }
    } catch (Exception e) {
      Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
      return 1;
    }
  }

  static GameData Read(string path) {
    using (var f = File.OpenRead(path)) return (GameData)new BinaryFormatter().Deserialize(f);
  }

  static void Write(GameData tree, string path) {
    using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, tree);
  }

  // Nulls in every nullable place, repeated string instances, a shared selected jet, odd floats,
  // a wallet that grew past three entries and was changed after.
  static GameData SampleTree() {
    var d = new GameData();
    d.version = 3.5f;
    d.wheelPrizes = new int[] { 7, -1, int.MaxValue, int.MinValue };
    d.selectedJetIndex = 2;
    d.selectedLevelIndex = 1;
    d.selectedChapterIndex = 2;
    d.gameInit = true;
    d.soundOn = true;
    d.isGyro = false;
    d.player.playerName = "Pilot \u00e9\u4e2d\ud83d\ude80";
    d.player.playerData["gems"] = 5;
    d.player.playerData["tickets"] = 2;
    d.player.playerData["cash"] += 1500;
    d.player.playerLevel = new LevelSystem { level = 4, experience = 250, ExperienceToNextLevel = 600 };
    d.player.characters = new Character[] {
      new Character { name = "Ace", bought = true, price = 100, fakeStats = new float[] { 0.1f, 1e-7f, 3.4e38f } },
      null,
      new Character { name = "", price = -5, fakeStats = new float[0] },
    };
    d.player.player_xp = 12.75f;
    string scene = "Envoirnment_a";
    d.jets = new JetData[6];
    for (int i = 0; i < 6; i++) {
      if (i == 4) continue;
      string name = "Jet" + (i + 1);
      d.jets[i] = new JetData { ID = (i == 1 ? name : "jet_" + (i + 1)), jetName = name, unlocked = i < 3,
                                bought = i < 2, jetNumber = i };
    }
    d.selectedJet = d.jets[2];
    d.chapters = new ChapterData[4];
    int[] levelCounts = { 3, 0, 2, -1 };
    for (int c = 0; c < 4; c++) {
      if (levelCounts[c] < 0) continue;
      var ch = new ChapterData { c_chapterName = "Chapter " + (c + 1), c_id = c, c_sceneName = scene,
                                 c_unlocked = c == 0, c_init = c == 0, c_cash = 250 * c };
      ch.c_levels = new LevelData[levelCounts[c]];
      for (int l = 0; l < levelCounts[c]; l++) {
        ch.c_levels[l] = new LevelData { l_name = "Level " + (l + 1), l_id = l, l_unlocked = l == 0, stars = l };
        if (l == 1) ch.c_levels[l].l_stars = null;
      }
      d.chapters[c] = ch;
    }
    d.chapters[0].c_levels[0].l_stars = new int[] { 1, 1, 0 };
    d.settings.quality = 2;
    d.settings.sfx = false;
    d.currentRewardIndex = 3;
    d.currentwheelPrize = 1;
    return d;
  }

  static GameData BenchTree() {
    var d = new GameData();
    d.version = 2;
    d.wheelPrizes = new int[] { 2, 5, 1 };
    d.player.playerName = "Player";
    d.player.playerLevel = new LevelSystem { level = 1, ExperienceToNextLevel = 100 };
    d.jets = new JetData[8];
    for (int i = 0; i < 8; i++)
      d.jets[i] = new JetData { ID = "jet_" + (i + 1), jetName = "Jet" + (i + 1), unlocked = i == 0,
                                bought = i == 0, jetNumber = i };
    d.selectedJet = d.jets[0];
    d.chapters = new ChapterData[5];
    for (int c = 0; c < 5; c++) {
      var ch = new ChapterData { c_chapterName = "Chapter " + (c + 1), c_id = c, c_sceneName = "Envoirnment_a",
                                 c_unlocked = c == 0 };
      ch.c_levels = new LevelData[10];
      for (int l = 0; l < 10; l++)
        ch.c_levels[l] = new LevelData { l_name = "Level " + (l + 1), l_id = l, l_unlocked = c == 0 && l == 0 };
      d.chapters[c] = ch;
    }
    return d;
  }

  static double Median(List<double> v) {
    v.Sort();
    return v[v.Count / 2];
  }

  static int Bench(int runs, string dir) {
    string path = Path.Combine(dir, "GameData_bench");
    GameData tree = BenchTree();
    var save = new List<double>();
    var load = new List<double>();
    var fmt = new BinaryFormatter();
    for (int i = 0; i < runs + 20; i++) {
      var sw = Stopwatch.StartNew();
      using (var f = File.Create(path)) fmt.Serialize(f, tree);
      double s = sw.Elapsed.TotalMilliseconds * 1000;
      sw.Restart();
      GameData back;
      using (var f = File.OpenRead(path)) back = (GameData)fmt.Deserialize(f);
      double l = sw.Elapsed.TotalMilliseconds * 1000;
      if (back.chapters.Length != 5) return 1;
      if (i >= 20) {  // the first runs include JIT compilation
        save.Add(s);
        load.Add(l);
      }
    }
    Console.WriteLine(string.Format(CultureInfo.InvariantCulture,
                                    "mono BinaryFormatter, {0} runs: save median {1:F1} us, load median {2:F1} us, " +
                                    "save+load median {3:F1} us, {4} bytes",
                                    runs, Median(save), Median(load), Median(save) + Median(load),
                                    new FileInfo(path).Length));
    return 0;
  }

  // --- JSON in the dump format of our tools ----------------------------------------------------------

  static string Json(GameData d) {
    var sb = new StringBuilder();
    int shared = -1;
    if (d.jets != null && d.selectedJet != null)
      for (int i = 0; i < d.jets.Length; i++)
        if (ReferenceEquals(d.jets[i], d.selectedJet)) {
          shared = i;
          break;
        }
    sb.Append("{\"_rootType\":\"GameData\",\"_selectedJetSharedIndex\":");
    sb.Append(shared < 0 ? "null" : shared.ToString(CultureInfo.InvariantCulture));
    sb.Append(",\"version\":").Append(F(d.version));
    sb.Append(",\"wheelPrizes\":").Append(Ints(d.wheelPrizes));
    sb.Append(",\"selectedJetIndex\":").Append(I(d.selectedJetIndex));
    sb.Append(",\"selectedLevelIndex\":").Append(I(d.selectedLevelIndex));
    sb.Append(",\"selectedChapterIndex\":").Append(I(d.selectedChapterIndex));
    sb.Append(",\"gameInit\":").Append(B(d.gameInit));
    sb.Append(",\"musicOn\":").Append(B(d.musicOn));
    sb.Append(",\"soundOn\":").Append(B(d.soundOn));
    sb.Append(",\"isGyro\":").Append(B(d.isGyro));
    sb.Append(",\"player\":").Append(Player(d.player));
    sb.Append(",\"jets\":").Append(Array(d.jets, Jet));
    sb.Append(",\"selectedJet\":").Append(Jet(d.selectedJet));
    sb.Append(",\"chapters\":").Append(Array(d.chapters, Chapter));
    sb.Append(",\"settings\":").Append(Settings(d.settings));
    sb.Append(",\"currentRewardIndex\":").Append(I(d.currentRewardIndex));
    sb.Append(",\"currentwheelPrize\":").Append(I(d.currentwheelPrize));
    return sb.Append("}\n").ToString();
  }

  static string Player(PlayerData p) {
    if (p == null) return "null";
    var sb = new StringBuilder("{\"playerName\":").Append(S(p.playerName)).Append(",\"playerData\":");
    if (p.playerData == null) {
      sb.Append("null");
    } else {
      sb.Append("{");
      bool first = true;
      foreach (var kv in p.playerData) {
        if (!first) sb.Append(",");
        first = false;
        sb.Append(S(kv.Key)).Append(":").Append(I(kv.Value));
      }
      sb.Append("}");
    }
    sb.Append(",\"playerLevel\":");
    if (p.playerLevel == null) sb.Append("null");
    else
      sb.Append("{\"level\":").Append(I(p.playerLevel.level)).Append(",\"experience\":")
          .Append(I(p.playerLevel.experience)).Append(",\"experienceToNextLevel\":")
          .Append(I(p.playerLevel.ExperienceToNextLevel)).Append("}");
    sb.Append(",\"characters\":").Append(Array(p.characters, Char));
    return sb.Append(",\"player_xp\":").Append(F(p.player_xp)).Append("}").ToString();
  }

  static string Char(Character c) {
    if (c == null) return "null";
    var sb = new StringBuilder("{\"name\":").Append(S(c.name)).Append(",\"bought\":").Append(B(c.bought));
    sb.Append(",\"price\":").Append(I(c.price)).Append(",\"fakeStats\":");
    if (c.fakeStats == null) return sb.Append("null}").ToString();
    var parts = new List<string>();
    foreach (float f in c.fakeStats) parts.Add(F(f));
    return sb.Append("[").Append(string.Join(",", parts)).Append("]}").ToString();
  }

  static string Jet(JetData j) {
    if (j == null) return "null";
    return "{\"ID\":" + S(j.ID) + ",\"jetName\":" + S(j.jetName) + ",\"unlocked\":" + B(j.unlocked) +
           ",\"bought\":" + B(j.bought) + ",\"jetNumber\":" + I(j.jetNumber) + "}";
  }

  static string Chapter(ChapterData c) {
    if (c == null) return "null";
    return "{\"c_chapterName\":" + S(c.c_chapterName) + ",\"c_id\":" + I(c.c_id) + ",\"c_sceneName\":" +
           S(c.c_sceneName) + ",\"c_unlocked\":" + B(c.c_unlocked) + ",\"c_cleared\":" + B(c.c_cleared) +
           ",\"c_init\":" + B(c.c_init) + ",\"c_cash\":" + I(c.c_cash) + ",\"c_lastSelected\":" +
           I(c.c_lastSelected) + ",\"c_levels\":" + Array(c.c_levels, Level) + "}";
  }

  static string Level(LevelData l) {
    if (l == null) return "null";
    return "{\"l_name\":" + S(l.l_name) + ",\"l_id\":" + I(l.l_id) + ",\"l_unlocked\":" + B(l.l_unlocked) +
           ",\"l_cleared\":" + B(l.l_cleared) + ",\"stars\":" + I(l.stars) + ",\"l_stars\":" + Ints(l.l_stars) + "}";
  }

  static string Settings(GameSettings s) {
    if (s == null) return "null";
    return "{\"quality\":" + I(s.quality) + ",\"fps\":" + I(s.fps) + ",\"music\":" + B(s.music) + ",\"sfx\":" +
           B(s.sfx) + "}";
  }

  static string Array<T>(T[] a, Func<T, string> item) {
    if (a == null) return "null";
    var parts = new List<string>();
    foreach (T e in a) parts.Add(item(e));
    return "[" + string.Join(",", parts) + "]";
  }

  static string Ints(int[] a) {
    if (a == null) return "null";
    var parts = new List<string>();
    foreach (int v in a) parts.Add(I(v));
    return "[" + string.Join(",", parts) + "]";
  }

  static string I(int v) { return v.ToString(CultureInfo.InvariantCulture); }
  static string B(bool v) { return v ? "true" : "false"; }

  static string F(float v) {
    if (float.IsNaN(v)) return "\"NaN\"";
    if (float.IsPositiveInfinity(v)) return "\"Infinity\"";
    if (float.IsNegativeInfinity(v)) return "\"-Infinity\"";
    if (v == 0 && 1 / v < 0) return "-0.0";
    return v.ToString("R", CultureInfo.InvariantCulture);
  }

  static string S(string s) {
    if (s == null) return "null";
    var sb = new StringBuilder("\"");
    foreach (char c in s) {
      if (c == '"') sb.Append("\\\"");
      else if (c == '\\') sb.Append("\\\\");
      else if (c < 0x20) sb.Append("\\u").Append(((int)c).ToString("x4"));
      else sb.Append(c);
    }
    return sb.Append("\"").ToString();
  }
}
