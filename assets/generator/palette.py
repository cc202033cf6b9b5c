"""The colours of the art. The four block colours are also the four animals' colours."""

BLOCK_COLOURS = {
    "blue": (52, 120, 232),
    "green": (62, 184, 74),
    "red": (226, 56, 62),
    "yellow": (250, 196, 30),
}
COLOUR_KEYS = {"b": "blue", "g": "green", "r": "red", "y": "yellow"}
COLOUR_ORDER = ["blue", "green", "red", "yellow"]  # the game's colour values 0 to 3

METALS = {
    "bronze": ((214, 142, 82), (122, 66, 28)),
    "silver": ((236, 240, 246), (128, 136, 150)),
    "gold": ((255, 230, 110), (196, 130, 10)),
}

INK = (58, 36, 30)          # outlines
CREAM = (255, 248, 232)
BROWN = (150, 92, 52)
PANEL = (255, 242, 214)
PANEL_EDGE = (190, 120, 60)
PINK = (255, 120, 170)
PURPLE = (150, 90, 220)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
