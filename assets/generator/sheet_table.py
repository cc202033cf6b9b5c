"""Every sprite sheet of the pack with its frames.

A sheet is (property-list path, texture file name relative to it, frame entries). A frame entry
is (frame name, size, drawing function, arguments): the size is a key of sizes.SIZES, and the
function returns the picture at that size. A few entries produce whole
animations at once: ("*", None, function, arguments) returns a list of (name, picture).

The first part of each sheet holds the frames the game's code asks for by name; the rest is the
layout kit: screen backgrounds, panels and captioned buttons that the layouts place by name
(docs/assets.md lists them). To add a frame, add an entry here; the frame-name test
(tests/assets/frame_names.txt) is where the game's code lists the names it relies on.
"""
import functools

import art_animals
import art_blocks
import art_effects
import art_menus
import art_play
import ui
from palette import BLOCK_COLOURS, COLOUR_ORDER
from sizes import SIZES


def F(name, size, fn, *args):
    return (name, size, fn, args)


def B(prefix, caption, style="green", states="ns", size="button", icon=None, names=None):
    """A captioned button in several states: prefix_n.png, prefix_s.png, prefix_d.png."""
    out = []
    for st in states:
        name = names[st] if names else "%s_%s.png" % (prefix, st)
        out.append(F(name, size, ui.button, caption, style, st, None, icon))
    return out


def R(prefix, caption, style, icon, states="nsd"):
    """A round icon button with a caption, in several states."""
    return [F("%s_%s.png" % (prefix, st), "button_round", ui.round_button, caption, style, st, icon) for st in states]


def _animal_frames(kind):
    return art_animals.frames(kind)


def _sizes(key):
    return SIZES[key]


# ---------------------------------------------------------------------------------------------
BLOCK = [F("block_%s.png" % c, "block", art_blocks.colour_block, c) for c in COLOUR_ORDER]
BLOCK += [F("block_damage_%s.png" % c[0], "block_damage", art_blocks.damage_overlay, c) for c in COLOUR_ORDER]
BLOCK += [
    F("block_coin.png", "block", art_blocks.coin_block),
    F("block_phase_1.png", "block", art_blocks.phase_block),
    F("block_time.png", "block", art_blocks.time_block),
    F("block_anti01.png", "block", art_blocks.obstruction_stone),
    F("block_anti02_1.png", "block", art_blocks.obstruction_crate, False),
    F("block_anti02_2.png", "block", art_blocks.obstruction_crate, True),
    F("block_bomb.png", "block", art_blocks.bomb),
    F("block_bronze.png", "block", art_blocks.metal_doughnut, "bronze"),
    F("block_silver.png", "block", art_blocks.metal_doughnut, "silver"),
    F("block_gold.png", "block", art_blocks.metal_doughnut, "gold"),
    F("block_diamond.png", "block_diamond", art_blocks.diamond),
    F("block_white_box.png", "block", art_blocks.white_box),
    F("block_white_doughnut.png", "block", art_blocks.white_doughnut),
    F("block_white_diamond.png", "block_diamond", art_blocks.white_diamond),
]

BOMB_ANI = [
    F("bomb_fire01.png", "bomb_fire", art_blocks.bomb_fire, 1),
    F("bomb_fire02.png", "bomb_fire", art_blocks.bomb_fire, 2),
    F("boom.png", "boom", art_blocks.boom),
]

PLAY = [F("satiety-guage_01.png", "satiety_bg", art_play.satiety_bg),
        F("satiety-guage_03.png", "satiety_base", art_play.satiety_base)]
PLAY += [F("satiety-guage_%s.png" % c, "satiety_front", art_play.satiety_front, c) for c in COLOUR_ORDER]
PLAY += [F("buffer_BG.png", "buffer_bg", art_play.buffer_bg)]
for m in (4, 8, 16, 32, 64):
    PLAY += [F("buffer_X%d_01.png" % m, "buffer_gauge", art_play.buffer_gauge, m, False),
             F("buffer_X%d_02.png" % m, "buffer_gauge", art_play.buffer_gauge, m, True)]
PLAY += [
    F("game_ready.png", "sign", art_play.sign, "准备!", "READY", (60, 150, 240)),
    F("game_go.png", "sign", art_play.sign, "开始!", "GO", (60, 190, 70)),
    F("time_over.png", "sign", art_play.sign, "时间到!", "TIME OVER", (240, 140, 20)),
    F("game_over.png", "sign", art_play.sign, "游戏结束", "GAME OVER", (220, 50, 50)),
    F("good_job.png", "good_job", art_play.good_job),
    F("lv_gauge_bg.png", "lv_gauge_bg", art_play.lv_gauge_bg),
    F("lv_gauge_bar02.png", "lv_gauge_bar", art_play.lv_gauge_bar),
    F("popup_successtitle.png", "popup_successtitle", art_play.popup_successtitle),
    F("shop_topaz.png", "shop_topaz", art_menus.icon, "topaz"),
    F("shop_icon_coinx.png", "shop_icon", art_menus.shop_icon, "coin"),
    F("shop_icon_berryx.png", "shop_icon", art_menus.shop_icon, "berry"),
]
PLAY += B("btn_buy", "购买", "orange", "ns", "btn_buy", names={"n": "btn_buy_01.png", "s": "btn_buy_02.png"})
# the dark plate under a shop row's amount, whose text is yellow
PLAY += [F("shop_amount_bg.png", "shop_amount_bg", ui.badge_text, "", (90, 50, 25))]
PLAY += [F("txt_bonus_%d.png" % p, "txt_bonus", ui.badge_text, "+%d%%" % p, (240, 60, 90)) for p in (10, 20, 33, 50)]
# layout kit of the play screen and its pop-ups
PLAY += [
    F("hud_bar.png", "hud_bar", art_play.hud_bar),
    F("pause_bg.png", "popup", ui.panel, "暂停"),
    F("result_bg.png", "popup", ui.panel, "游戏结果"),
    F("levelup_bg.png", "popup_small", ui.panel, "升级!", (255, 246, 200), (220, 150, 40), 28, (250, 170, 30)),
    F("newrecord_bg.png", "popup_small", ui.panel, "新纪录!", (255, 236, 240), (220, 90, 120), 28, (240, 80, 120)),
    F("quest_count_bg.png", "quest_count_bg", art_effects.push_new, 1),
]
PLAY += R("btn_pause", None, "orange", ui.icon_pause, "ns")
PLAY += B("btn_resume", "继续游戏", "green") + B("btn_restart", "重新开始", "orange")
PLAY += B("btn_mainmenu", "主菜单", "blue") + B("btn_game_option", "设置", "purple")
PLAY += B("btn_confirm", "确定", "green") + B("btn_ranking", "排行榜", "blue")

COUNT_NUM = [F("count_num%d.png" % n, "count_num", art_play.count_num, n) for n in range(11)]
COUNT_NUM += [F("count_bg.png", "count_bg", art_play.count_bg)]

GAME_THEME_BG = [F("game_bg_%d.jpg" % v, "game_bg", art_play.game_bg, v) for v in (0, 1)]

CAKE = [
    F("cake_dim80.png", "cake_dim", art_effects.cake_dim),
    F("cake_cutin_red.png", "cake_band_h", art_effects.cake_band, "red", False),
    F("cake_cutin_blue.png", "cake_band_h", art_effects.cake_band, "blue", False),
    F("cake_cutin_green.png", "cake_band_v", art_effects.cake_band, "green", True),
    F("cake_cutin_yellow.png", "cake_band_v", art_effects.cake_band, "yellow", True),
    F("cake_light.png", "cake_light", art_effects.cake_light),
    F("cake_star_sprite.png", "cake_star", art_effects.cake_star),
    F("cake.png", "cake", art_effects.cake),
    F("cake_wow.png", "cake_wow", art_effects.cake_wow),
    F("cake_cha_back.png", "cake_cha_back", art_effects.cake_cha_back),
    F("cake_cupcake_sprite.png", "cake_cupcake", art_effects.cake_cupcake),
]

CUTIN = []
for c in COLOUR_ORDER:
    CUTIN += [F("cutin_angry_%s.png" % c, "cutin", art_effects.cutin, c, True),
              F("cutin_happy_%s.png" % c, "cutin", art_effects.cutin, c, False)]

EFFECTS = []
for name in ("add_effect", "buzz"):
    EFFECTS += [F("%s%02d.png" % (name, i), "sparkle", art_effects.sparkle, name, i) for i in (1, 2)]
EFFECTS += [F("item_eff_%s.png" % key, "item_eff", art_effects.item_eff, key) for key in art_effects.ITEM_ICONS]
EFFECTS += [
    F("volcano_mountain.png", "volcano_mountain", art_effects.volcano_mountain),
    F("volcano_smoke.png", "volcano_smoke", art_effects.volcano_smoke),
    F("volcano_rock.png", "volcano_rock", art_effects.volcano_rock),
]

BLOCKSTAND = [F("blockstand%02d.png" % i, "stand_glow", art_effects.glow, (255, 240, 150), i) for i in range(1, 5)]
BLOCK_BUFF = [F("cake_buff%02d.png" % i, "glow", art_effects.glow, (255, 130, 200), i) for i in range(1, 5)]
BLOCK_BUFF += [F("game_buff%02d.png" % i, "glow", art_effects.glow, (120, 220, 255), i) for i in range(1, 5)]

GAME_NOTICE = [
    F("game_reward.png", "game_notice", art_effects.game_notice, "金币奖励", (240, 150, 20)),
    F("game_quest.png", "game_notice", art_effects.game_notice, "任务完成", (90, 160, 240)),
]

PUSH_NEW = [F("push_new%d.png" % i, "push_new", art_effects.push_new, i) for i in (1, 2)]

ENEMY = [F("enemy_face_%s.png" % k, "enemy_face", art_animals.portrait, k) for k in art_animals.KINDS]

LEADERBOARD = [
    F("cell_01.png", "cell", ui.row, (255, 244, 200), (230, 170, 40), (255, 210, 60)),
    F("cell_02.png", "cell", ui.row),
    # the player's own line: dark, under its white nickname and rank
    F("cell_03.png", "cell", ui.row, (46, 92, 168), (24, 52, 110), (120, 190, 255)),
    F("icon_gold.png", "medal", art_menus.medal, "gold"),
    F("icon_silver.png", "medal", art_menus.medal, "silver"),
    F("icon_bronze.png", "medal", art_menus.medal, "bronze"),
    F("leaderboard_bg.png", "panel", ui.panel, "排行榜"),
]

QUEST = [
    F("popup_item_bg.png", "cell_quest", art_menus.item_row),
    F("quest_befor.png", "cell_quest", art_menus.cover, (80, 80, 90, 170), "下一阶段开放", True),
    F("quest_dim_bg.png", "cell_quest", art_menus.cover, (40, 40, 40, 140), "已领取"),
    F("quest_success_text.png", "quest_success_text", ui.caption, "任务完成!", (255, 90, 60),
      (255, 255, 255), None, 3),
    F("quest_bg02.png", "quest_bg02", ui.badge_text, "", (120, 80, 40)),
    F("gift_icon_enable.png", "gift_icon", art_menus.gift_icon),
    F("quest_panel_bg.png", "panel", ui.panel, "任务"),
    F("questbox_bg.png", "popup_small", ui.panel, "任务详情"),
    F("questlevelup_bg.png", "popup_small", ui.panel, "阶段完成!"),
    F("questsuccess_bg.png", "popup_small", ui.panel, "任务完成"),
    F("messagebox_bg.png", "panel", ui.panel, "礼物箱"),
]
QUEST += [F("step_%d.png" % lv, "step", art_menus.step_icon, lv) for lv in range(1, 7)]
QUEST += [F("quest_lv_star%02d.png" % lv, "quest_lv_star", art_menus.quest_lv_star, lv) for lv in range(1, 7)]
QUEST += B("btn_detail", "详情", "blue", "ns", "quest_btn")
QUEST += B("btn_reward", "领取", "orange", "nsd", "quest_btn")
QUEST += B("btn_pass", "跳过", "purple", "ns", "quest_btn")
QUEST += B("btn_receive_gift", "领取", "pink", "nsd", "quest_btn")

MYINFO = [
    F("gallery_layer_bg.png", "gallery_layer_bg", art_menus.gallery_layer_bg),
    F("gallery_layer_madagascar_title.png", "gallery_title", ui.badge_text, "动物伙伴", (90, 170, 90)),
    F("gallery_available.png", "gallery_available", ui.badge_text, "全部解锁", (240, 130, 40)),
    F("myinfo_bg.png", "panel", ui.panel, "我的信息"),
    F("gallery_bg.png", "panel", ui.panel, "动物图鉴"),
    F("gallery_display_bg.png", "popup", ui.panel, "动物"),
    F("myinfo_row.png", "myinfo_row", ui.row),
]
for i, kind in enumerate(["fmonkey", "frog", "fox", "bird"], start=1):
    MYINFO += [F("gallery_btn_cha_mada%02d_%s.png" % (i, st), "gallery_btn", art_menus.gallery_btn, kind, st)
               for st in "ns"]
MYINFO += B("tab_info", "我的信息", "orange", "nsd", "tab") + B("tab_gallery", "图鉴", "green", "nsd", "tab")
for key, text in (("idle", "待机"), ("attack", "攻击"), ("angry", "生气"), ("happy", "开心")):
    MYINFO += B("btn_ani_%s" % key, text, "blue", "nsd", "button_small")

EQUIP = []
for k in range(1, 9):
    EQUIP += [F("item_icon_%02d.png" % k, "item_icon", art_menus.item_icon, k),
              F("item_icon_%02d_d.png" % k, "item_icon", art_menus.item_icon, k, True)]
EQUIP += [F("item_title_%02d.png" % k, "item_title", art_menus.item_title, k) for k in range(9)]
EQUIP += [
    F("item_selected.png", "item_icon", art_menus.item_selected),
    F("equip_slot_bg.png", "item_icon", art_menus.slot_bg),
    F("equip_slot_locked.png", "item_icon", art_menus.slot_locked),
    F("price_bg.png", "price_bg", ui.badge_text, "", (120, 80, 40)),
    F("equip_bg.png", "panel", ui.panel, "道具装备"),
    F("mainmenu_top_bar.png", "top_bar", ui.panel, None, (150, 90, 50), (100, 60, 30), 16),
    F("mainmenu_bottom_bar.png", "bottom_bar", ui.panel, None, (150, 90, 50), (100, 60, 30), 16),
    F("counter_topaz.png", "counter_box", art_menus.counter_box, "topaz"),
    F("counter_coin.png", "counter_box", art_menus.counter_box, "coin"),
    F("icon_topaz.png", "icon_small", art_menus.icon, "topaz"),
    F("icon_coin.png", "icon_small", art_menus.icon, "coin"),
    F("life_icon.png", "life_icon", art_menus.life_icon),
    F("life_icon_empty.png", "life_icon", art_menus.life_icon, True),
    F("life_bar_bg.png", "life_bar_bg", ui.badge_text, "", (120, 70, 40)),
    F("msgbox_bg.png", "popup_small", ui.panel, None),
    F("popup_bg.png", "popup", ui.panel, None),
    F("panel_bg.png", "panel", ui.panel, None),
    F("shop_bg.png", "panel", ui.panel, "商店"),
    F("checkbox_on.png", "checkbox", ui.badge_text, "✓", (60, 180, 80)),
    F("checkbox_off.png", "checkbox", ui.badge_text, "", (170, 170, 170)),
]
EQUIP += R("btn_home", "主页", "orange", ui.icon_house)
EQUIP += R("btn_leaderboard", "排行榜", "blue", ui.icon_trophy)
EQUIP += R("btn_myinfo", "我的信息", "green", ui.icon_person)
EQUIP += R("btn_option", "设置", "purple", ui.icon_gear)
EQUIP += R("btn_help", "帮助", "pink", ui.icon_question)
EQUIP += R("btn_close", None, "red", ui.icon_close, "ns")
EQUIP += B("btn_coin_plus", "+", "yellow", "ns", "button_tiny")
EQUIP += B("btn_play", "开始游戏", "green", "nsd", "button", ui.icon_play)
EQUIP += B("btn_unlock", "解锁道具", "purple", "nsd", "button_small")
EQUIP += B("btn_quest", "任务", "blue", "ns", "button_small", ui.icon_scroll)
EQUIP += B("btn_gift", "礼物", "pink", "ns", "button_small", ui.icon_gift)
EQUIP += B("btn_tutorial", "教程", "orange", "ns", "button_small", ui.icon_book)
EQUIP += B("btn_kakao", "分享", "yellow", "ns", "button_small", ui.icon_share)
EQUIP += B("btn_life_shop", "+", "pink", "ns", "button_tiny")
# the equip screen's quest and gift buttons: round, so that their new-notice badges sit on their
# top-right edge at (650, 950) and (550, 950)
EQUIP += R("btn_equip_quest", "任务", "blue", ui.icon_scroll, "ns")
EQUIP += R("btn_equip_gift", "礼物", "pink", ui.icon_gift, "ns")
EQUIP += B("btn_ok", "确定", "green") + B("btn_yes", "是", "green") + B("btn_no", "否", "red")
EQUIP += B("btn_prev", "上一页", "blue", "nsd", "button_small", ui.icon_arrow("left"))
EQUIP += B("btn_next", "下一页", "blue", "nsd", "button_small", ui.icon_arrow("right"))
EQUIP += B("tab_coin", "金币", "yellow", "nsd", "tab") + B("tab_life", "草莓", "pink", "nsd", "tab")
EQUIP += B("btn_music_on", "音乐 开", "green", "ns", "button", ui.icon_note(False))
EQUIP += B("btn_music_off", "音乐 关", "grey", "ns", "button", ui.icon_note(True))
EQUIP += B("btn_sound_on", "音效 开", "green", "ns", "button", ui.icon_speaker(False))
EQUIP += B("btn_sound_off", "音效 关", "grey", "ns", "button", ui.icon_speaker(True))
EQUIP += B("btn_license", "使用条款", "blue") + B("btn_about", "关于", "blue") + B("btn_rename", "修改昵称", "orange")
EQUIP += B("btn_create", "创建", "green", "nsd") + B("btn_agree", "同意", "green") + B("btn_decline", "拒绝", "red")
EQUIP += B("btn_help_tip", "提示", "orange", "nsd", "tab") + B("btn_help_profile", "资料", "orange", "nsd", "tab")
EQUIP += B("btn_help_block", "方块", "orange", "nsd", "tab") + B("btn_help_score", "分数", "orange", "nsd", "tab")

LOGO = [
    F("title_bg.png", "screen", art_menus.title_bg),
    F("mainmenu_bg.png", "screen", art_menus.screen_bg, (255, 210, 150), (255, 246, 220), 11),
    F("title_logo.png", "title_logo", art_menus.title_logo),
    F("logo_producer.png", "producer_logo", art_menus.producer_logo),
]
LOGO += B("btn_start", "点击开始", "orange", "ns", "button")
LOGO += [F("intro_tap_area.png", "tap_area", art_menus.tap_area)]

PRODUCER_LOGO = [F("logo%04d.png" % i, "producer_logo", art_menus.producer_logo_frame, i) for i in range(1, 10)]
PRODUCER_LOGO += [F("producer_emblem.png", "producer_emblem", art_menus.producer_emblem)]

# panels of the option, about, nickname, terms, help and tutorial screens, spread over sheets
# with room so that no texture grows past 2048 x 2048
MYINFO += [
    F("option_bg.png", "panel", ui.panel, "设置"),
    F("login_bg.png", "popup_small", ui.panel, "创建昵称"),
    F("about_bg.png", "popup", ui.panel, "关于"),
]
LEADERBOARD += [
    F("license_bg.png", "popup", ui.panel, "使用条款"),
    F("help_bg.png", "panel", ui.panel, "帮助"),
]
QUEST += [
    F("tutorial_bg.png", "tutorial_panel", ui.panel, "教程"),
    F("tutorial_hand.png", "tutorial_hand", art_menus.tutorial_hand),
]

SHEETS = [
    ("Images/ProducerLogo/Logo.plist", "logo.png", LOGO),
    ("Images/Equip/equip.plist", "equip.png", EQUIP),
    ("Images/Block/block.plist", "block.png", BLOCK),
    ("Images/Enemy/enemy.plist", "enemy.png", ENEMY),
    ("Images/Play/play.plist", "play.png", PLAY),
    ("Images/Leaderboard/leaderboard.plist", "leaderboard.png", LEADERBOARD),
    ("Images/Quest/quest.plist", "quest.png", QUEST),
    ("Images/MyInformation/myinformation.plist", "myinformation.png", MYINFO),
    ("Images/Block/BombAni/BombAni.plist", "BombAni.png", BOMB_ANI),
    ("Images/PushNewNoti/pushNewNoti.plist", "pushNewNoti.png", PUSH_NEW),
    ("count_num.plist", "count_num.png", COUNT_NUM),
    ("Images/EnemySpr/bird.plist", "bird.png", [("*", None, _animal_frames, ("bird",))]),
    ("Images/EnemySpr/fmonkey.plist", "fmonkey.png", [("*", None, _animal_frames, ("fmonkey",))]),
    ("Images/EnemySpr/fox.plist", "fox.png", [("*", None, _animal_frames, ("fox",))]),
    ("Images/EnemySpr/frog.plist", "frog.png", [("*", None, _animal_frames, ("frog",))]),
    ("Images/cake_cutin_new/cake_cutin_new.plist", "cake_cutin_new.png", CAKE),
    ("Images/cutin_new/cutin_new.plist", "cutin_new.png", CUTIN),
    ("Images/Effect/effects.plist", "effects.png", EFFECTS),
    ("Images/Effect/blockstand.plist", "blockstand.png", BLOCKSTAND),
    ("Images/Effect/block_buff.plist", "block_buff.png", BLOCK_BUFF),
    ("Images/game_notice/game_notice.plist", "game_notice.png", GAME_NOTICE),
    ("Images/Play/game_theme_bg.plist", "game_theme_bg.png", GAME_THEME_BG),
    ("Animations/ProducerLogo/producerlogo.plist", "producerlogo.png", PRODUCER_LOGO),
]


def render_sheet(entries):
    """All frames of one sheet as (name, picture), each checked against its table size."""
    frames = []
    for name, size, fn, args in entries:
        if name == "*":
            frames.extend(fn(*args))
            continue
        w, h = SIZES[size]
        img = fn(w, h, *args)
        if img.size != (w, h):
            raise ValueError("%s drew %s, expected %s" % (name, img.size, (w, h)))
        frames.append((name, img))
    return frames
