#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs (tests/fuzz/seeds/<target>/) from the game's own files:
slices of the prefab data, the rigs and clips of a few animals, the catalogues, a settings file,
command lines and input files like those the tests use. Run it again when those files change."""
import json
import os
import shutil

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "tests", "fuzz", "seeds")
SEPARATOR = "#----#"


def read(*parts):
    with open(os.path.join(ROOT, *parts), encoding="utf-8") as f:
        return f.read()


def write(target, name, text):
    folder = os.path.join(OUT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        f.write(text)


def prefab_seeds():
    data = json.loads(read("data", "unity_prefabs.json"))
    player, level = data["Player"], data["Level"]

    def dump(obj):
        return json.dumps(obj, indent=1) + "\n"

    write("prefab_data", "animals.json", dump({"Player": {k: player[k] for k in ("Cat", "Dog", "YarnBall")}}))
    day = {k: v for k, v in level.items() if k.startswith("Day")}
    day["SkyboxDay"] = level["SkyboxDay"]
    day["Sun"] = level["Sun"]
    write("prefab_data", "city_day.json", dump({"Player": {"Cat": player["Cat"]}, "Level": day}))
    island = {k: v for k, v in level.items() if k.startswith("Island") or k in ("Palm3", "Coconut")}
    island["SkyboxIsland"] = level["SkyboxIsland"]
    write("prefab_data", "island.json", dump({"Level": island}))
    write("prefab_data", "night_sky.json", dump({"Level": {"SkyboxNight": level["SkyboxNight"]}}))
    write("prefab_data", "audio.json", dump({"Audio": data["Audio"]}))
    write("prefab_data", "empty.json", "{}\n")


def rig_seeds():
    for animal in ("Cat", "Dog"):
        folder = ("assets", "images", "player", animal)
        rig, anims = read(*folder, "rig.json"), read(*folder, "anims.json")
        write("rig", animal.lower() + ".txt", rig + SEPARATOR + "\n" + anims + SEPARATOR + "\n" + animal + "\n")
    write("rig", "cat_rig_only.txt", read("assets", "images", "player", "Cat", "rig.json"))


def text_seeds():
    for lang in ("de", "en"):
        write("catalogue", lang + ".po", read("assets", "i18n", lang + ".po"))
    write("settings", "settings.cfg", '[game]\n\nlevel="CityNight"\nlocale="de"\nvolume=0.27\n')
    write("settings", "other_sections.cfg", '[audio]\n\nx=1\n\n[game]\n\nlevel="SnowLand"\nvolume=0.9\n')
    write("command_line", "match.txt", "--headless\n--seed=3\n--quit-after=20\n--scene=game\n--autoplay\n"
          "--players=Cat,Dog,Owl\n--lang=de\n--trace=t.jsonl\n--screenshot=a.png@2.5\n")
    write("command_line", "odd.txt", "--players=Cat,,Dog=Owl\n--lang=de=x\n--fixed-fps=30\n--window=800x600\n--demo=sky:CityDay:GAME:800x600\n")
    write("input_script", "menu.txt", "# skip the intro\n0.5 key Space down\n0.6 key Space up\n"
          "1.0 action ui_down down\n1.1 action ui_down up\n1.2 mouse 300 400 down left\n1.3 mouse 310 400 move\n"
          "1.4 mouse 310 400 up\n1.5 touch 100 100 down\n1.6 touch 120 100 move\n1.7 touch 120 100 up\n"
          "1.8 gamepad a down\n1.9 gamepad a up\n1.9 axis leftx -0.5\n")
    write("markup", "title.txt", "\x05Wimmelpottz")
    write("markup", "umlauts.txt", "\x02Spieler wählen [1/5] straße")
    write("markup", "tags.txt", "\x00[font_size=40]Ab[/font_size][lb]c[font_size=9999999]x")


if __name__ == "__main__":
    shutil.rmtree(OUT, ignore_errors=True)
    prefab_seeds()
    rig_seeds()
    text_seeds()
