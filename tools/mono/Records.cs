// The save tree's record classes as the game's original platform declares them: same names, same
// fields in the same order, so that the standard binary formatter reads and writes our save files.
using System;
using System.Collections.Generic;

[Serializable]
public class GameData {
  public float version;
  public int[] wheelPrizes;
  public int selectedJetIndex;
  public int selectedLevelIndex;
  public int selectedChapterIndex;
  public bool gameInit;
  public bool musicOn = true;
  public bool soundOn;
  public bool isGyro = true;
  public PlayerData player = new PlayerData();
  public JetData[] jets;
  public JetData selectedJet;
  public ChapterData[] chapters;
  public GameSettings settings = new GameSettings();
  public int currentRewardIndex;
  public int currentwheelPrize;
}

[Serializable]
public class PlayerData {
  public string playerName;
  public Dictionary<string, int> playerData =
      new Dictionary<string, int> { { "cash", 4000 }, { "gold", 10 }, { "spins", 1 } };
  public LevelSystem playerLevel;
  public Character[] characters;
  public float player_xp = 400;
}

[Serializable]
public class LevelSystem {
  public int level;
  public int experience;
  private int experienceToNextLevel;

  // Not serialised (a property): lets the tools print and set the private field.
  public int ExperienceToNextLevel {
    get { return experienceToNextLevel; }
    set { experienceToNextLevel = value; }
  }
}

[Serializable]
public class Character {
  public string name;
  public bool bought;
  public int price;
  public float[] fakeStats;
}

[Serializable]
public class JetData {
  public string ID;
  public string jetName;
  public bool unlocked;
  public bool bought;
  public int jetNumber;
}

[Serializable]
public class ChapterData {
  public string c_chapterName;
  public int c_id;
  public string c_sceneName;
  public bool c_unlocked;
  public bool c_cleared;
  public bool c_init;
  public int c_cash;
  public int c_lastSelected;
  public LevelData[] c_levels;
}

[Serializable]
public class LevelData {
  public string l_name;
  public int l_id;
  public bool l_unlocked;
  public bool l_cleared;
  public int stars;
  public int[] l_stars = new int[3];
}

[Serializable]
public class GameSettings {
  public int quality;
  public int fps = 60;
  public bool music = true;
  public bool sfx = true;
}
