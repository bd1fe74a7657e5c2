"""The backdrop prefabs "SkyboxDay", "SkyboxNight", "SkyboxIsland" and the sun's layout "Sun".

Records follow the prefab data format: positions in units (y up) relative to the parent,
scales relative to the parent, "rotZ" in degrees counter-clockwise, and a "sprite" component
whose asset path picks the image folder ("/Background/" -> background, anything else here ->
skybox). Objects without a sprite only group their children.
"""
import math
import random
from collections import OrderedDict

import backgrounds as bg
import introroof
import props

TILE_UNITS = 26.0     # a background raster is drawn 2600 px wide
BG = "Assets/Sprites/Background/%s.png"
SKY = "Assets/Sprites/Skybox/%s.png"
SUN = "Assets/Sprites/Skybox/Sun/%s.png"


def rec(name, parent, pos=(0.0, 0.0), scale=(1.0, 1.0), rot=0.0, asset=None, order=0):
    r = OrderedDict()
    r["name"] = name
    r["parent"] = parent
    r["pos"] = OrderedDict([("x", round(pos[0], 4)), ("y", round(pos[1], 4))])
    r["scale"] = OrderedDict([("x", round(scale[0], 4)), ("y", round(scale[1], 4))])
    r["rotZ"] = round(rot, 3)
    comps = OrderedDict()
    if asset:
        comps["sprite"] = OrderedDict([("sprite", OrderedDict([("asset", asset)])),
                                       ("order", order)])
    r["components"] = comps
    return r


def sky(root, image):
    # a vertical gradient: stretched sideways to cover the widest view
    return rec("Sky", root, (0.0, 0.0), (bg.SKY_STRETCH, 1.0), asset=BG % image, order=0)


def _tiles(root, group_name, image, centre_y, order, shift=0.0):
    """A group at the layer's height holding three copies of a tileable raster side by side;
    `shift` moves the whole row sideways so that layers do not repeat in step."""
    out = [rec(group_name, root, (shift, centre_y))]
    for suffix, dx in (("West", -TILE_UNITS), ("Middle", 0.0), ("East", TILE_UNITS)):
        out.append(rec(group_name + suffix, group_name, (dx, 0.0), asset=BG % image,
                       order=order))
    return out


def skybox_day():
    root = "SkyboxDay"
    far, near = bg.day_city_far(), bg.day_city_near()
    intro, roof = bg.background_intro(), introroof.intro_roof()
    out = [rec(root, None), sky(root, "DaySky"),
           # intro and menu only: the tall sky whose top colour clears the screen
           rec("BackgroundIntro", root, (0.0, intro.centre_y), (bg.SKY_STRETCH, 1.0),
               asset=BG % "BackgroundIntro", order=0)]
    out += _tiles(root, "FarCity", "DayCityFar", far.centre_y, 1)
    out += _tiles(root, "NearCity", "DayCityNear", near.centre_y, 1, 9.0)
    # intro and menu only: the roofs the intro's cat walks on
    out.append(rec("Stage", root, (0.0, roof.centre_y)))
    out.append(rec("BackgroundIntroRoofWest", "Stage", (-TILE_UNITS, 0.0),
                   asset=BG % "IntroRoofSide", order=1))
    out.append(rec("BackgroundIntroRoof", "Stage", (0.0, 0.0), asset=BG % "IntroRoof", order=1))
    out.append(rec("BackgroundIntroRoofEast", "Stage", (TILE_UNITS, 0.0),
                   asset=BG % "IntroRoofSide", order=1))
    return out


def _star_field(rng, count):
    """Star positions over the upper sky, clear of the moon and spread over a 32:9 view."""
    pts = []
    tries = 0
    while len(pts) < count and tries < 5000:
        tries += 1
        x = rng.uniform(-21.0, 21.0)
        y = rng.uniform(0.8, 5.7)
        if math.hypot(x / 1.2, y - 4.27) < 1.6:
            continue
        if any(math.hypot(x - px, y - py) < 1.5 for px, py, _ in pts):
            continue
        pts.append((x, y, rng.uniform(0.55, 1.25)))
    return pts


def skybox_night():
    root = "SkyboxNight"
    rng = random.Random(77)
    far, near = bg.night_city_far(), bg.night_city_near()
    out = [rec(root, None), sky(root, "NightSky"),
           # moonlight around the moon's body, which the skybox centres 0.77 units above 3.5
           rec("MoonGlow", root, (0.0, 4.268), asset=SKY % "MoonGlow", order=1),
           rec("Stars", root, (0.0, 0.0))]
    for x, y, s in _star_field(rng, 46):
        out.append(rec("Star", "Stars", (x, y), (s, s), rng.uniform(-30, 30),
                       asset=SKY % "Star", order=1))
    out += _tiles(root, "FarCity", "NightCityFar", far.centre_y, 1)
    out += _tiles(root, "NearCity", "NightCityNear", near.centre_y, 1, 9.0)
    return out


def skybox_island():
    root = "SkyboxIsland"
    sea, far = bg.island_sea(), bg.island_far()
    out = [rec(root, None), sky(root, "IslandSky")]
    out += _tiles(root, "Sea", "IslandSea", sea.centre_y, 1)
    out += _tiles(root, "Islands", "IslandFar", far.centre_y, 1, -5.0)
    # two boats out on the sea, their hulls on the water just below the horizon
    horizon = -bg.HORIZON_Y / 100.0
    out.append(rec("Boats", root, (0.0, horizon)))
    out.append(rec("SailboatWest", "Boats", (-7.6, 0.08), (0.8, 0.8), asset=SKY % "Sailboat",
                   order=1))
    out.append(rec("SailboatEast", "Boats", (12.3, 0.03), (-0.62, 0.62), 4.0,
                   asset=SKY % "Sailboat", order=1))
    # the beach: its water line a little below the horizon, at about -2.8 units
    sand_h = props.SAND_H * props.SAND_SCALE / 100.0
    out.append(rec("Sand", root, (0.0, -2.62 - sand_h / 2.0),
                   (props.SAND_SCALE, props.SAND_SCALE), asset=SKY % "Sand", order=2))
    # the sea waves at the bottom edge; the skybox slides them (their x is set each frame)
    for name in ("Wave1", "Wave2"):
        out.append(rec(name, root, (-15.36, -6.2), (props.WAVE_SCALE, props.WAVE_SCALE),
                       asset=SKY % name, order=3))
    return out


# The sun's parts in the sun's own units: the game draws them at (0, 3) + a quarter of these
# positions, so the disk's centre (0.13, 5.36) lands on the sun's hit circle.
SUN_CENTRE = (0.13, 5.36)
SUN_LAYOUT = [
    ("Strahlen", "Rays", (0.0, 0.0), 0),
    ("Sonne", "Disk", (0.0, 0.0), 1),
    ("Augen", "Eyes", (0.0, 0.66), 2),
    ("Sunglasses", "Sunglasses", (0.0, 0.72), 2),
    ("Mund", "Mouth", (0.0, -1.06), 2),
    ("Mund O", "MouthO", (0.0, -1.12), 3),
]


def sun():
    out = [rec("Sun", None)]
    for name, image, (dx, dy), order in SUN_LAYOUT:
        out.append(rec(name, "Sun", (SUN_CENTRE[0] + dx, SUN_CENTRE[1] + dy),
                       asset=SUN % image, order=order))
    return out


def fragment():
    level = OrderedDict()
    level["SkyboxDay"] = skybox_day()
    level["SkyboxNight"] = skybox_night()
    level["SkyboxIsland"] = skybox_island()
    level["Sun"] = sun()
    return OrderedDict([("Level", level)])
