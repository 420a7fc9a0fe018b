#!/usr/bin/env bash
# One broken content file, through the real binary, on a save that already holds progress.
#   broken_content.sh SKYLARK CASE      (broken_content.sh SKYLARK --list prints the cases)
# The case copies the content folder, breaks one file in the copy, and plays on it with --content.
# It passes when the run says exactly one error line, naming the file and what was wrong, ends on
# its own (no crash, no hang), reaches the case's fallback, and leaves the save readable with the
# progress it had.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
content="$here/../../content"
if [ $# -ne 2 ]; then
  echo "usage: broken_content.sh SKYLARK CASE|--list" >&2
  exit 2
fi
bin="$1"
which="$2"

# Scripts: the menu, then level 1:1 by the bot; and the menu's level pages.
level_script='wait 9
get DataHandler.currentSession
autoplay 1:1
wait 8
get DataHandler.currentSession
get CustomSceneManager.currentScene
quit'
menu_script='wait 9
get DataHandler.currentSession
click MenuCanvas/MainPanel/Play
wait 1
get LevelSelectionPanel/Panel:LevelSelection.active
click LevelSelectionPanel/Panel/SwipeArea/Strip/Chapter0/Level0
wait 1
get HangarPanel/Panel:JetSelection.playButton.active
quit'
picture_script='wait 9
autoplay 1:1
wait 8
get DataHandler.currentSession
screenshot @DATA/shot.png
quit'

garbage() { head -c "$2" /dev/urandom >"$1"; }
png() { # FILE WIDTH HEIGHT grey16|grey8|rgba: a black picture of that size
  python3 - "$@" <<'EOF'
import struct, sys, zlib
path, w, h, kind = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
colour, bits, channels = {"grey16": (0, 16, 1), "grey8": (0, 8, 1), "rgba": (6, 8, 4)}[kind]
def chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
packer, row = zlib.compressobj(1), b"\0" + bytes(w * channels * bits // 8)
pixels = b"".join(packer.compress(row) for _ in range(h)) + packer.flush()
with open(path, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, bits, colour, 0, 0, 0)) +
            chunk(b"IDAT", pixels) + chunk(b"IEND", b""))
EOF
}
replace() { # FILE OLD NEW: the first OLD in FILE becomes NEW (plain text)
  python3 - "$@" <<'EOF'
import sys
path, old, new = sys.argv[1:4]
text = open(path, encoding="utf-8").read()
if old not in text:
    sys.exit("broken_content: no " + old + " in " + path)
open(path, "w", encoding="utf-8").write(text.replace(old, new, 1))
EOF
}

# The table: case | the file | how it is broken (run in the copy) | script | what is said (error) |
# the fallback the run must reach (a line of the output).
cases=(
  "scene_missing|scenes/Envoirnment_a.json|rm scenes/Envoirnment_a.json|level|no scene file|= \"MainMenue\""
  "scene_truncated|scenes/Envoirnment_a.json|head -c 5000 scenes/Envoirnment_a.json >t && sed -i '\$d' t && mv t scenes/Envoirnment_a.json|level|unexpected end of input|= \"MainMenue\""
  "scene_wrong_type|scenes/Envoirnment_a.json|replace scenes/Envoirnment_a.json '\"crashExplosion\": \"Effects/CrashExplosion\"' '\"crashExplosion\": 42'|level|crashExplosion: expected a string|= \"MainMenue\""
  "boot_scene_missing|scenes/Boot.json|rm scenes/Boot.json|level|no scene file|cannot load scene Boot"
  "boot_scene_wrong_type|scenes/Boot.json|replace scenes/Boot.json '\"initialScene\": \"MainMenue\"' '\"initialScene\": [1]'|level|initialScene: expected a string|cannot load scene Boot"
  "first_scene_missing|scenes/MainMenue.json|rm scenes/MainMenue.json|level|no scene file|cannot go on without its main menu scene MainMenue; quitting"
  "first_scene_truncated|scenes/MainMenue.json|head -c 3000 scenes/MainMenue.json >t && mv t scenes/MainMenue.json|level|parse error|cannot go on without its main menu scene MainMenue; quitting"
  "template_missing|resources/Missions/Ring.json|rm resources/Missions/Ring.json|level|No such file|= \"MainMenue\""
  "template_wrong_type|resources/Missions/Ring.json|replace resources/Missions/Ring.json '\"isTrigger\": true' '\"isTrigger\": \"yes\"'|level|isTrigger|= \"MainMenue\""
  "catalogue_missing|resources/RuntimeResources.json|rm resources/RuntimeResources.json|menu|No such file|= false"
  "catalogue_truncated|resources/RuntimeResources.json|head -c 3000 resources/RuntimeResources.json >t && mv t resources/RuntimeResources.json|menu|parse error|= false"
  "catalogue_wrong_type|resources/RuntimeResources.json|replace resources/RuntimeResources.json '\"earnedCash\": 250' '\"earnedCash\": \"lots\"'|menu|earnedCash: expected an integer|= false"
  "sound_missing|MM_gone|replace resources/SoundManager.json '\"clip\": \"MM\"' '\"clip\": \"MM_gone\"'|level|not found|= \"Envoirnment_a\""
  "sound_garbage_wav|sounds/MM.wav|mkdir -p sounds && garbage sounds/MM.wav 4000|level|not a RIFF file; playing silence|= \"Envoirnment_a\""
  "sound_garbage_ogg|sounds/MM.ogg|mkdir -p sounds && { printf OggS; garbage /dev/stdout 4000; } >sounds/MM.ogg|level|not an Ogg file; playing silence|= \"Envoirnment_a\""
  "texture_missing|textures/world/island_splat.png|rm textures/world/island_splat.png|level|no such file|= \"Envoirnment_a\""
  "texture_garbage_png|textures/world/island_splat.png|garbage textures/world/island_splat.png 3000|level|unknown image type|= \"Envoirnment_a\""
  "heightmap_missing|textures/world/island_height.png|rm textures/world/island_height.png|level|a flat ground at height 0 stands in|= \"Envoirnment_a\""
  "heightmap_garbage_png|textures/world/island_height.png|garbage textures/world/island_height.png 3000|level|a flat ground at height 0 stands in|= \"Envoirnment_a\""
  "heightmap_fifo|textures/world/island_height.png|rm textures/world/island_height.png && mkfifo textures/world/island_height.png|level|is not a regular file; a flat ground at height 0 stands in|= \"Envoirnment_a\""
  "heightmap_wrong_size|textures/world/island_height.png|png textures/world/island_height.png 300 300 grey16|level|is 300x300; a flat ground at height 0 stands in|= \"Envoirnment_a\""
  "heightmap_too_large|textures/world/island_height.png|png textures/world/island_height.png 4097 4097 grey8|level|4097x4097 is beyond the 2049 pixel limit of a heightmap|= \"Envoirnment_a\""
  "splatmap_too_large|textures/world/island_splat.png|png textures/world/island_splat.png 4097 4097 rgba|level|4097x4097 is beyond the 4096 pixel limit of a splat map|= \"Envoirnment_a\""
  "heightmap_outside|../../scenes/Boot.json|sed -i 's#\"heightmap\": \"world/island_height.png\"#\"heightmap\": \"../../scenes/Boot.json\"#g' resources/World/Terrain.json|level|the name must stay inside the textures folder; a flat ground|= \"Envoirnment_a\""
  "splatmap_absolute|/etc/hostname|replace resources/World/Terrain.json '\"splatmap\": \"world/island_splat.png\"' '\"splatmap\": \"/etc/hostname\"'|level|the name must stay inside the textures folder; weights unchanged|= \"Envoirnment_a\""
  "heightscale_huge|resources/World/Terrain.json|replace resources/World/Terrain.json '\"heightScale\": 1023.984375' '\"heightScale\": 1e38'|level|heightScale: 1e+38 is outside 0 to 10000|= \"MainMenue\""
  "heightscale_negative|resources/World/Terrain.json|replace resources/World/Terrain.json '\"heightScale\": 1023.984375' '\"heightScale\": -1e6'|level|heightScale: -1e+06 is outside 0 to 10000|= \"MainMenue\""
  "catalogue_jet_price|resources/RuntimeResources.json|replace resources/RuntimeResources.json '\"jetPrice\": 6000' '\"jetPrice\": -2147483648'|menu|jets[1].jetPrice: -2147483648 is outside 0 to 100000000|= false"
  "font_fifo|fonts/DejaVuSans.ttf|mkdir -p fonts && mkfifo fonts/DejaVuSans.ttf|menu|is not a regular file|= true"
  "sprite_missing|textures/ui/button.png|rm textures/ui/button.png|menu|No such file|= true"
  "sprite_garbage_png|textures/ui/button.png|garbage textures/ui/button.png 3000|menu|not a picture|= true"
  "shader_missing|shaders/sky.glsl|rm shaders/sky.glsl|picture|no such file; drawing with the magenta placeholder|= \"Story\""
  "shader_not_compiling|shaders/lit.glsl|printf 'this is not GLSL\\n' >shaders/lit.glsl|picture|error|= \"Story\""
)

# shellcheck source=table_case.sh
source "$(dirname "$0")/table_case.sh"
IFS='|' read -r _ file breaker script said fallback <<<"$row"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
problems=()

# A save with progress first, made on the intact content: level 1:1 flown and cleared.
"$bin" --headless --data-dir "$data" --autoplay 1:1 >"$work/prime.log" 2>&1 || {
  cat "$work/prime.log"
  echo "broken_content: could not make the starting save" >&2
  exit 1
}
save="$data/GameData_1"
before="$("$bin" save dump "$save")"

cp -r "$content" "$work/content"
(cd "$work/content" && eval "$breaker") || {
  echo "broken_content: could not break $file" >&2
  exit 1
}

case "$script" in
  level) text="$level_script" ;;
  menu) text="$menu_script" ;;
  picture) text="$picture_script" ;;
esac
printf '%s\n' "${text//@DATA/$data}" >"$work/run.script"
args=(--content "$work/content" --data-dir "$data" --script "$work/run.script")
if [ "$script" = picture ]; then
  args+=(--window 320x180)
else
  args+=(--headless)
fi
output="$(timeout 120 "$bin" "${args[@]}" 2>&1 </dev/null)"
code=$?

mapfile -t errors < <(grep '^\[error\]' <<<"$output")
if [ "${#errors[@]}" -ne 1 ]; then
  problems+=("expected one error line, got ${#errors[@]}")
else
  [[ "${errors[0]}" == *"$(basename "$file")"* ]] || problems+=("the error line does not name $file")
  [[ "${errors[0]}" == *"$said"* ]] || problems+=("the error line does not say \"$said\"")
fi
# One error line makes the run end with 1; anything else is a crash, a hang or a refusal to start.
[ "$code" -eq 1 ] || problems+=("exit code $code, expected 1 (the error line, and no crash)")
grep -qF -- "$fallback" <<<"$output" || problems+=("never reached the fallback: $fallback")
if [ "$script" = picture ] && [ ! -s "$data/shot.png" ]; then problems+=("no screenshot was drawn"); fi

# Nothing saved is lost: the save reads, and the cleared level and the wallet are still there.
if ! check="$("$bin" save check "$save" 2>&1)"; then
  problems+=("the save does not read any more: $check")
else
  after="$("$bin" save dump "$save")"
  for key in '"l_cleared":true' '"c_unlocked":true'; do
    grep -qF "$key" <<<"$(tr -d ' \n' <<<"$before")" || continue
    grep -qF "$key" <<<"$(tr -d ' \n' <<<"$after")" || problems+=("the save lost $key")
  done
  cash_of() { tr -d ' \n' <<<"$1" | grep -o '"cash":[0-9]*' | head -n 1; }
  [ "$(cash_of "$before")" = "$(cash_of "$after")" ] || problems+=("the wallet changed: $(cash_of "$before") -> $(cash_of "$after")")
fi

if [ ${#problems[@]} -gt 0 ]; then
  echo "== skylark ${args[*]}"
  echo "$output"
  echo "== broken content $which ($file): ${#problems[@]} problem(s)"
  printf '  %s\n' "${problems[@]}"
  exit 1
fi
echo "ok: $which: ${errors[0]}"
