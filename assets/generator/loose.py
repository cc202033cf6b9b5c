"""Pictures the game loads by file rather than from a sheet: the loading hint, the nickname
edit box and the help pages' pictures, plus the system font face."""
import os
import shutil

import art_help
import art_menus
from draw import FONT_PATH
from sheets import save_png
from sizes import SIZES

# help topic (1 tips, 2 profile, 3 blocks, 4 score) -> number of pages with a picture
HELP_PAGES = art_help.HELP_PAGES


def write_all(out_dir):
    written = []

    def put(rel, img):
        save_png(img, os.path.join(out_dir, rel))
        written.append(rel)

    put("Images/loading/loading_text.png", art_menus.loading_text(*SIZES["loading_text"]))
    put("Images/Login/nickname_edit.png", art_menus.nickname_edit(*SIZES["nickname_edit"]))
    for topic in sorted(HELP_PAGES):
        for page in range(1, HELP_PAGES[topic] + 1):
            put("Data/Help/help_%02d%02d.png" % (topic, page),
                art_help.help_picture(*SIZES["help_picture"], topic, page))
    os.makedirs(os.path.join(out_dir, "Fonts"), exist_ok=True)
    shutil.copyfile(FONT_PATH, os.path.join(out_dir, "Fonts", "wqy-microhei.ttc"))
    written.append("Fonts/wqy-microhei.ttc")
    return written
