"""The tutorial's fourteen transitions, ccb/Scenes/Tutorial/tutorialNN_pre.ccbi (back from step
NN) and tutorialNN_next.ccbi (forward from step NN), NN = 01 to 07. Each is one short timeline,
"tutorial01" (0.5 s): the finger swipes across the panel the way the player went while the card of
the step to come slides in from that side; when it ends TutorialLayer shows that step. They differ
only by the step they lead to and the way they go, so they are made here from `STEP_TITLES`
rather than written out fourteen times; the intro and the steps are authored layouts
(assets/ccb/Scenes/Tutorial)."""
import json
import os

STEP_TITLES = ["怎么喂", "合成", "喂甜甜圈", "道具", "时间", "草莓", "任务"]
DURATION = 0.5
FOLDER = "ccb/Scenes/Tutorial"


def _transition(step, forward):
    """The layout of the transition from step `step` (1 to 7) one way."""
    target = min(7, step + 1) if forward else max(1, step - 1)
    side = 1 if forward else -1          # the card comes in from the right going forward
    card_from, card_to = 352 + side * 260, 352
    hand_from, hand_to = 352 + side * 200, 352 - side * 200
    card = {"class": "LabelTTF", "id": "card", "text": "第%d步 · %s" % (target, STEP_TITLES[target - 1]),
            "font": "Helvetica-Bold", "fontSize": 34, "color": [200, 90, 30], "position": [card_from, 560]}
    hand = {"class": "Sprite", "id": "hand", "spriteFrame": "tutorial_hand.png", "anchor": [0.36, 1],
            "position": [hand_from, 470]}
    timeline = {"name": "tutorial01", "duration": DURATION, "tracks": [
        {"node": "card", "property": "position", "keyframes": [
            {"time": 0, "value": [card_from, 560], "easing": "easeOut"}, {"time": 0.35, "value": [card_to, 560]}]},
        {"node": "card", "property": "opacity", "keyframes": [
            {"time": 0, "value": 0}, {"time": 0.2, "value": 255}]},
        {"node": "hand", "property": "position", "keyframes": [
            {"time": 0, "value": [hand_from, 470], "easing": "easeInOut"}, {"time": 0.4, "value": [hand_to, 470]}]},
        {"node": "hand", "property": "opacity", "keyframes": [
            {"time": 0, "value": 255}, {"time": 0.3, "value": 255}, {"time": 0.45, "value": 0}]},
    ]}
    layout = {"version": 1, "root": {"class": "Node", "children": [card, hand]}, "timelines": [timeline]}
    name = "tutorial%02d_%s.ccbi" % (step, "next" if forward else "pre")
    comment = ("// %s/%s: made by assets/generator/tutorial_layouts.py; the way %s from step %d to %d.\n"
               % (FOLDER, name, "forward" if forward else "back", step, target))
    return name, comment + json.dumps(layout, ensure_ascii=False, indent=1, sort_keys=True) + "\n"


def write_all(out_dir):
    folder = os.path.join(out_dir, FOLDER)
    os.makedirs(folder, exist_ok=True)
    written = []
    for step in range(1, 8):
        for forward in (False, True):
            name, text = _transition(step, forward)
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
            written.append(os.path.join(FOLDER, name))
    return written
