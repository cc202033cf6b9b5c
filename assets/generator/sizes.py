"""Every frame size of the art, in pixels (one pixel is one design point of the 704 x 1056
portrait screen), kept in one table so that the fit of the art can be checked in one place.

Notes on the numbers:
- The tower holds 14 blocks; a block's physics box is 80 % of its picture's height, so 14 blocks
  of 76 px stand 851 points tall above the floor at 4.5 % of the screen, below the head-up display.
- The damaged overlay is placed at (-12, -10) from the block picture's lower-left corner, so it is
  24 px wider and 20 px taller than the block to sit centred on it.
- Animals are drawn facing left (the right-hand animal faces the tower unmirrored) and shown at
  scale 1.315 from y = 375, so a 160 x 176 frame covers 210 x 231 points at the screen edge.
- Pictures that the game shows scaled (count-down, cake event, cut-ins, glows) are sized so that
  they reach their intended screen size at the scale the game uses.
"""

SCREEN = (704, 1056)

SIZES = {
    # blocks ------------------------------------------------------------------------------------
    "block": (88, 76),            # colour, item, obstruction, bomb and bronze/silver/gold blocks
    "block_damage": (112, 96),    # overlay, offset (-12, -10) from the block's corner
    "block_diamond": (96, 84),    # the highest upgrade; counts as three blocks in the tower
    "bomb_fire": (30, 34),        # burning fuse on the bomb's top-right corner
    "boom": (128, 128),           # shown at scale 0.5 growing to 2.5
    # animals -----------------------------------------------------------------------------------
    "animal": (160, 176),
    # play head-up display ----------------------------------------------------------------------
    "satiety_bg": (40, 132),      # vertical satiety gauge, filled bottom to top
    "satiety_front": (30, 122),
    "satiety_base": (76, 44),     # the bowl under the gauge at 0.175 of the screen height
    "buffer_bg": (150, 190),      # panel behind a running buff gauge
    "buffer_gauge": (118, 158),   # x4 .. x64 badge, revealed top to bottom as the buff runs
    "count_num": (120, 140),      # count-down digits, scale 3 shrinking to 0.521
    "count_bg": (180, 180),       # white disc, tinted white, orange, red by the game
    "sign": (520, 170),           # ready, go, time over, game over pictures
    "good_job": (220, 90),
    "lv_gauge_bg": (128, 26),     # main menu level gauge, centred at (635, 989)
    "lv_gauge_bar": (120, 18),
    "popup_successtitle": (320, 76),
    "hud_bar": (704, 110),
    "pause_button": (84, 84),
    # effects layers ----------------------------------------------------------------------------
    "sparkle": (120, 120),        # add_effect / buzz frames at scale 1.5
    "item_eff": (100, 100),       # item icons, popped to scale 1.5
    "cutin": (200, 116),          # animal cut-ins at scale 1.5
    "glow": (352, 300),           # buff glows at scale 2 from the screen bottom
    "stand_glow": (240, 120),     # the tower stand glow at scale 1.5
    "game_notice": (200, 120),    # reward and quest notices near (100, 150)
    "cake_dim": (10, 10),         # scaled 77 x 120 to cover the screen
    "cake_band_h": (250, 300),    # red and blue bands enter from the left and right edges
    "cake_band_v": (300, 250),    # green and yellow bands enter from the bottom and top
    "cake_light": (360, 360),     # grows to scale 1.95
    "cake_star": (240, 240),      # grows to 3.63
    "cake": (240, 240),           # shown at scale 1.5
    "cake_wow": (240, 110),       # rises to y 320 at scale 1.5
    "cake_cha_back": (300, 150),
    "cake_cupcake": (110, 120),   # at scale 1.7 from the screen corners
    "game_bg": (470, 704),        # play background at scale 1.5 covers the screen
    # menus -------------------------------------------------------------------------------------
    "cell": (518, 125),           # leaderboard and shop rows
    "cell_quest": (512, 138),     # quest and gift rows
    "medal": (60, 70),
    "step": (74, 74),
    "quest_btn": (84, 46),      # a quest row's detail 336..420 and reward 421..505 do not overlap
    "quest_bg02": (170, 36),    # centred under the quest row's progress text
    "quest_success_text": (190, 44),
    "quest_lv_star": (150, 150),
    "gift_icon": (100, 100),
    "shop_icon": (80, 80),
    "shop_topaz": (40, 40),
    "txt_bonus": (104, 42),
    "btn_buy": (112, 52),
    "shop_amount_bg": (110, 38),  # plate under a shop row's amount
    "item_icon": (96, 96),        # equip slots and item buttons
    "item_title": (420, 56),
    "gallery_layer_bg": (486, 243),
    "gallery_title": (260, 44),
    "gallery_available": (150, 40),
    "gallery_btn": (100, 140),
    "push_new": (44, 44),
    "life_icon": (52, 52),
    "button": (220, 76),          # large captioned buttons
    "button_small": (150, 60),
    "button_round": (92, 92),     # bottom bar and icon buttons
    "tab": (170, 64),
    "popup": (560, 640),          # pop-up panels
    "popup_small": (520, 360),    # message boxes
    "panel": (600, 800),          # sub-screen panels of the main menu
    "screen": SCREEN,             # full-screen backgrounds
    "top_bar": (704, 130),
    "bottom_bar": (704, 120),
    "counter_box": (190, 52),     # gem and coin counters of the main menu
    "checkbox": (56, 56),
    "title_logo": (560, 260),
    "producer_logo": (420, 220),
    "producer_emblem": (240, 240),  # the logo screen's opening mark
    "tap_area": (16, 16),         # a clear picture, scaled up to a whole-screen button
    "tutorial_panel": (600, 700),
    "tutorial_hand": (64, 90),    # the tutorial's finger, its tip at (0.36, 1)
    "help_picture": (520, 300),
    "nickname_edit": (60, 50),    # 9-slice edit box, stretched by the engine
    "loading_text": (420, 240),   # the caption at the bottom, the hint above it
    "quest_count_bg": (44, 44),   # badge behind the result's new-quest count
    "enemy_face": (96, 90),       # animal portraits
    "volcano_mountain": (360, 260),
    "volcano_smoke": (220, 200),
    "volcano_rock": (40, 40),
    "button_tiny": (48, 48),      # the "+" buttons beside the coin counter and the lives
    "myinfo_row": (520, 60),      # one statistics line of the player information list
    "life_bar_bg": (420, 70),
    "price_bg": (96, 30),
    "icon_small": (40, 40),       # gem and coin icons beside numbers
}
