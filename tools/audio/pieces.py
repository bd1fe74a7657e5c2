"""The game's music: one description per piece, in the composer's lead-sheet terms.

Each piece names its key, tempo, feel, band (General MIDI programs), chord changes per section
and the form. `scenes`/`levels` say where the game may play it. The intro fanfare is written
out note by note in intro.py, because it has to hit two moments of the intro exactly.
"""

# General MIDI programs (0-based) used below.
PIANO, BRIGHT_PIANO, EPIANO, CELESTA, GLOCK, MUSIC_BOX, VIBES, MARIMBA, XYLO = 0, 1, 4, 8, 9, 10, 11, 12, 13
ACCORDION, NYLON, CLEAN_GTR = 21, 24, 27
UKULELE_BANK, UKULELE = 8, 24
AC_BASS, FINGER_BASS = 32, 33
PIZZ, STRINGS, SLOW_STRINGS = 45, 48, 49
TRUMPET, TUBA, MUTED_TRUMPET, BRASS = 56, 58, 59, 61
ALTO_SAX, TENOR_SAX, BASSOON, CLARINET, PICCOLO, FLUTE, WHISTLE = 65, 66, 70, 71, 72, 73, 78
KALIMBA, STEEL_DRUMS = 108, 114
BRUSH_KIT = 40


def lead(name, program, **kw):
    """A melody part; the section's options say which lead plays the tune."""
    return dict(role="lead", name=name, program=program, **kw)


CITY_DAY_1 = dict(
    clip="CityDayParade", scenes=["Game"], levels=["CityDay"], seed=101,
    key="F", tempo=132, meter=4, feel="bouncy", lead_center=74,
    band=[
        lead("lead", CLARINET, volume=104, pan=54, legato=0.75, reverb=40),
        lead("lead2", TRUMPET, volume=100, pan=76, legato=0.7, reverb=50),
        dict(role="counter_lead", name="flute", program=FLUTE, volume=84, pan=40, legato=0.8, octave=1),
        dict(role="comp", name="piano", program=BRIGHT_PIANO, pattern="offbeat", center=62, size=3,
             volume=82, pan=70, legato=0.9),
        dict(role="comp", name="pizz", program=PIZZ, pattern="stabs8", center=67, size=2, volume=70,
             pan=90, from_pass=2),
        dict(role="bass", name="tuba", program=TUBA, pattern="oompah", volume=104, legato=0.85),
        dict(role="guide", name="horns", program=BRASS, center=63, volume=58, pan=30, from_pass=2),
        dict(role="drums", name="drums", pattern="march", volume=92, reverb=30),
    ],
    sections={
        "intro": ["I", "vi", "ii7", "V7"],
        "A": ["I", "vi", "ii", "V7", "I", "IV", "ii7 V7", "I"],
        "B": ["IV", "IV", "I", "vi", "ii", "II7", "V", "V7"],
        "C": ["vi", "iii", "IV", "I", "ii", "V7", "I IV", "ii7 V7"],
        "end": ["IV", "V7", "I"],
    },
    form=["intro", "A", ("A", dict(lead="lead2", pass_=2, harmony=True)), "B",
          ("A", dict(pass_=2)), ("C", dict(lead="lead2", pass_=2)), ("B", dict(pass_=2, harmony=True)),
          ("A", dict(pass_=2, harmony=True)), "end"],
)

CITY_DAY_2 = dict(
    clip="CityDaySunnyStreet", scenes=["Game"], levels=["CityDay"], seed=202,
    key="Bb", tempo=120, meter=4, feel="bouncy", swing=0.45, lead_center=72,
    band=[
        lead("lead", TRUMPET, volume=116, pan=58, legato=0.8, reverb=45),
        lead("lead2", ALTO_SAX, volume=98, pan=70, legato=0.85, reverb=45),
        dict(role="counter_lead", name="trombone", program=57, volume=84, pan=44, legato=0.85),
        dict(role="comp", name="piano", program=PIANO, pattern="stabs8", center=64, size=3, volume=86,
             pan=76),
        dict(role="comp", name="guitar", program=CLEAN_GTR, pattern="strum", center=58, size=4,
             volume=54, pan=40, from_pass=2),
        dict(role="bass", name="bass", program=FINGER_BASS, pattern="bouncy", volume=92, legato=0.8),
        dict(role="drums", name="drums", pattern="shuffle", volume=94, reverb=30),
    ],
    sections={
        "intro": ["I", "IV", "I", "V7"],
        "A": ["I", "III7", "IV", "iv", "I", "VI7", "II7 V7", "I"],
        "B": ["IV", "I", "IV", "I", "ii", "V7", "iii vi", "II7 V7"],
        "C": ["vi", "II7", "V", "I", "IV", "#ivdim7", "I", "V7"],
        "end": ["II7", "V7", "I6"],
    },
    form=["intro", "A", "B", ("A", dict(lead="lead2")), ("C", dict(pass_=2)),
          ("A", dict(pass_=2, harmony=True)), ("B", dict(lead="lead2", pass_=2)),
          ("A", dict(pass_=2, harmony=True)), "end"],
)

CITY_NIGHT_1 = dict(
    clip="CityNightSwing", scenes=["Game"], levels=["CityNight"], seed=303,
    key="Bb", tempo=102, meter=4, feel="swing", swing=1.0, lead_center=70, ritardando=0.75,
    band=[
        lead("lead", MUTED_TRUMPET, volume=127, pan=56, legato=0.9, reverb=70, dynamics=0.9),
        lead("lead2", VIBES, volume=127, pan=72, legato=1.0, reverb=75, dynamics=0.95),
        dict(role="counter_lead", name="sax", program=TENOR_SAX, volume=80, pan=40, legato=0.9,
             reverb=70, dynamics=0.8),
        dict(role="comp", name="rhodes", program=EPIANO, pattern="charleston", center=60, size=4,
             volume=70, pan=76, reverb=70, dynamics=0.8),
        dict(role="guide", name="strings", program=SLOW_STRINGS, center=65, volume=54, pan=30,
             reverb=80, from_pass=2),
        dict(role="bass", name="bass", program=AC_BASS, pattern="walking", volume=92, legato=0.95,
             reverb=40),
        dict(role="drums", name="drums", program=BRUSH_KIT, pattern="swing", volume=96, reverb=60,
             dynamics=0.9),
    ],
    sections={
        "intro": ["ii7", "V7", "iii7 VI7", "ii7 V7"],
        "A": ["Imaj7", "vi7", "ii7", "V7", "iii7", "VI7", "ii7 V7", "Imaj7"],
        "B": ["IVmaj7", "iv7", "iii7", "VI7", "ii7", "V7", "iii7 VI7", "ii7 V7"],
        "end": ["ii7", "V7", "Imaj9"],
    },
    form=["intro", "A", ("A", dict(lead="lead2")), "B", ("A", dict(pass_=2)),
          ("B", dict(lead="lead2", pass_=2)), ("A", dict(pass_=2, harmony=True)), "end"],
)

CITY_NIGHT_2 = dict(
    clip="CityNightBossa", scenes=["Game"], levels=["CityNight"], seed=404,
    key="Eb", tempo=124, meter=4, feel="lyrical", lead_center=75, ritardando=0.75,
    band=[
        lead("lead", FLUTE, volume=110, pan=58, legato=0.95, reverb=75, dynamics=0.9),
        lead("lead2", ALTO_SAX, volume=110, pan=70, legato=0.95, reverb=75, dynamics=0.85, octave=-1),
        dict(role="comp", name="guitar", program=NYLON, pattern="bossa", center=58, size=4, volume=80,
             pan=44, reverb=60, dynamics=0.85),
        dict(role="comp", name="vibes", program=VIBES, pattern="block", center=67, size=3, volume=84,
             pan=84, reverb=80, from_pass=2, dynamics=0.7),
        dict(role="guide", name="strings", program=SLOW_STRINGS, center=62, volume=56, pan=30,
             reverb=85),
        dict(role="bass", name="bass", program=AC_BASS, pattern="bossa", volume=90, legato=0.9,
             reverb=40),
        dict(role="drums", name="drums", program=BRUSH_KIT, pattern="bossa", volume=88, reverb=55,
             dynamics=0.85),
    ],
    sections={
        "intro": ["Imaj7", "IV9", "Imaj7", "IV9"],
        "A": ["Imaj7", "vi9", "ii7", "V7", "Imaj7", "II7", "ii7 V7", "I6"],
        "B": ["IVmaj7", "IVmaj7", "iii7", "VI7", "ii7", "V7", "iii7 VI7", "ii7 V7"],
        "end": ["ii7", "V7", "I69"],
    },
    form=["intro", "A", "B", ("A", dict(lead="lead2")), ("intro", dict(pass_=2, lead=None)),
          ("B", dict(pass_=2)), ("A", dict(pass_=2)), ("B", dict(lead="lead2", pass_=2)),
          ("A", dict(pass_=2)), "end"],
)

TROPIC_1 = dict(
    clip="TropicCalypso", scenes=["Game"], levels=["TropicIsland"], seed=505,
    key="C", tempo=116, meter=4, feel="calypso", lead_center=74,
    band=[
        lead("lead", STEEL_DRUMS, volume=120, pan=60, legato=0.9, reverb=50, roll=True),
        lead("lead2", MARIMBA, volume=118, pan=70, legato=0.9, reverb=45),
        dict(role="counter_lead", name="pan2", program=STEEL_DRUMS, volume=88, pan=84, roll=True),
        dict(role="comp", name="marimba", program=MARIMBA, pattern="arp8", center=62, size=3,
             volume=90, pan=40, reverb=45),
        dict(role="comp", name="guitar", program=NYLON, pattern="calypso", center=57, size=3,
             volume=70, pan=90, from_pass=2),
        dict(role="bass", name="bass", program=AC_BASS, pattern="calypso", volume=92, legato=0.85),
        dict(role="drums", name="drums", pattern="calypso", volume=96, reverb=35),
    ],
    sections={
        "intro": ["I", "IV", "V7", "I"],
        "A": ["I", "IV", "V7", "I", "vi", "IV", "V7", "I"],
        "B": ["IV", "IV", "I", "I", "II7", "II7", "V", "V7"],
        "C": ["vi", "vi", "IV", "IV", "I", "V", "IV V7", "I"],
        "end": ["IV", "V7", "I"],
    },
    form=["intro", "A", ("A", dict(lead="lead2")), "B", ("A", dict(pass_=2, harmony=True)),
          ("C", dict(lead="lead2", pass_=2)), ("B", dict(pass_=2, harmony=True)),
          ("A", dict(pass_=2, harmony=True)), "end"],
)

TROPIC_2 = dict(
    clip="TropicLagoon", scenes=["Game"], levels=["TropicIsland"], seed=606,
    key="F", tempo=96, meter=4, feel="bouncy", swing=0.3, lead_center=76,
    band=[
        lead("lead", MARIMBA, volume=124, pan=62, legato=0.9, reverb=50),
        lead("lead2", STEEL_DRUMS, volume=104, pan=70, legato=0.9, reverb=50, roll=True),
        dict(role="counter_lead", name="pan2", program=STEEL_DRUMS, volume=86, pan=40, roll=True),
        dict(role="comp", name="guitar", program=CLEAN_GTR, pattern="skank", center=62, size=3,
             volume=66, pan=84, reverb=50),
        dict(role="comp", name="kalimba", program=KALIMBA, pattern="arp16", center=70, size=3,
             volume=58, pan=28, from_pass=2),
        dict(role="bass", name="bass", program=FINGER_BASS, pattern="reggae", volume=94, legato=0.9),
        dict(role="drums", name="drums", pattern="reggae", volume=94, reverb=35),
    ],
    sections={
        "intro": ["I", "V", "IV", "V"],
        "A": ["I", "V", "vi", "IV", "I", "V", "IV V", "I"],
        "B": ["ii", "V", "I", "vi", "ii", "V", "IV", "V7"],
        "end": ["IV", "V7", "I"],
    },
    form=["intro", "A", "B", ("A", dict(lead="lead2")), ("B", dict(pass_=2, harmony=True)),
          ("intro", dict(lead=None, pass_=2)), ("A", dict(pass_=2, harmony=True)), "end"],
)

SNOW_1 = dict(
    clip="SnowWaltz", scenes=["Game"], levels=["SnowLand"], seed=707,
    key="D", tempo=168, meter=3, feel="bouncy", lead_center=78,
    band=[
        lead("lead", CELESTA, volume=112, pan=60, legato=0.9, reverb=70),
        lead("lead2", FLUTE, volume=100, pan=70, legato=0.9, reverb=70),
        dict(role="counter_lead", name="clarinet", program=CLARINET, volume=80, pan=40, legato=0.9),
        dict(role="comp", name="pizz", program=PIZZ, pattern="waltz", center=64, size=3, volume=78,
             pan=80, reverb=60),
        dict(role="comp", name="glock", program=GLOCK, pattern="block", center=82, size=1, volume=56,
             pan=30, from_pass=2, legato=0.5),
        dict(role="guide", name="strings", program=STRINGS, center=62, volume=52, pan=50, reverb=80,
             from_pass=2),
        dict(role="bass", name="bass", program=TUBA, pattern="waltz", volume=92, legato=0.8),
        dict(role="drums", name="drums", pattern="waltz", volume=88, reverb=60),
    ],
    sections={
        "intro": ["I", "IV", "I", "V7"],
        "A": ["I", "I", "IV", "I", "V7", "V7", "I", "I",
              "I", "I", "IV", "iv", "I", "V7", "I", "I"],
        "B": ["vi", "vi", "ii", "ii", "V7", "V7", "I", "I",
              "IV", "IV", "I", "vi", "ii", "II7", "V", "V7"],
        "end": ["ii", "V7", "I"],
    },
    form=["intro", "A", "B", ("A", dict(lead="lead2", pass_=2)), ("B", dict(pass_=2, harmony=True)),
          ("A", dict(pass_=2, harmony=True)), "end"],
)

MENU_1 = dict(
    clip="MenuPickYourPet", scenes=["Menu"], levels=[], seed=808,
    key="Eb", tempo=112, meter=4, feel="bouncy", swing=0.25, lead_center=65,
    band=[
        lead("lead", BASSOON, volume=124, pan=56, legato=0.6, reverb=45),
        lead("lead2", CLARINET, volume=100, pan=72, legato=0.7, reverb=45, octave=1),
        dict(role="counter_lead", name="oboe", program=68, volume=80, pan=40, legato=0.7, octave=1),
        dict(role="comp", name="pizz", program=PIZZ, pattern="stabs8", center=62, size=3, volume=76,
             pan=80, reverb=50),
        dict(role="comp", name="glock", program=GLOCK, pattern="offbeat", center=84, size=1,
             volume=54, pan=30, from_pass=2, legato=0.5),
        dict(role="bass", name="bass", program=AC_BASS, pattern="bouncy", volume=90, legato=0.6),
        dict(role="drums", name="drums", pattern="march", volume=76, reverb=40, dynamics=0.8),
    ],
    sections={
        "intro": ["I", "bVII", "IV", "V7"],
        "A": ["I", "IV", "I", "V7", "I", "IV", "V7", "I"],
        "B": ["vi", "III7", "vi", "II7", "IV", "#ivdim7", "I", "V7"],
        "end": ["IV", "V7", "I"],
    },
    form=["intro", "A", ("A", dict(lead="lead2")), "B", ("A", dict(pass_=2, harmony=True)),
          ("B", dict(lead="lead2", pass_=2)), ("A", dict(pass_=2)), "end"],
)

MENU_2 = dict(
    clip="MenuPartyLobby", scenes=["Menu"], levels=[], seed=909,
    key="A", tempo=124, meter=4, feel="bouncy", lead_center=79,
    band=[
        lead("lead", GLOCK, volume=124, pan=60, legato=0.8, reverb=55),
        lead("lead2", WHISTLE, volume=86, pan=70, legato=0.85, reverb=55, octave=-1),
        dict(role="counter_lead", name="music_box", program=MUSIC_BOX, volume=80, pan=40),
        dict(role="comp", name="ukulele", program=UKULELE, bank=UKULELE_BANK, pattern="strum",
             center=64, size=4, volume=80, pan=44, reverb=40),
        dict(role="comp", name="piano", program=PIANO, pattern="offbeat", center=60, size=3,
             volume=74, pan=84, from_pass=2),
        dict(role="bass", name="bass", program=FINGER_BASS, pattern="pop8", volume=90, legato=0.8),
        dict(role="drums", name="drums", pattern="pop", volume=90, reverb=30),
    ],
    sections={
        "intro": ["I", "V", "vi", "IV"],
        "A": ["I", "V", "vi", "IV", "I", "V", "IV V7", "I"],
        "B": ["IV", "V", "iii", "vi", "ii", "V", "IV", "V7"],
        "end": ["IV", "V7", "I"],
    },
    form=["intro", "A", "B", ("A", dict(lead="lead2", pass_=2)), ("B", dict(pass_=2, harmony=True)),
          ("intro", dict(lead=None, pass_=2)), ("A", dict(pass_=2, harmony=True)),
          ("B", dict(lead="lead2", pass_=2)), ("A", dict(pass_=2)), "end"],
)

PIECES = [MENU_1, MENU_2, CITY_DAY_1, CITY_DAY_2, CITY_NIGHT_1, CITY_NIGHT_2, TROPIC_1, TROPIC_2,
          SNOW_1]
