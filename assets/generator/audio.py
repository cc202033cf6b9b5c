"""Music and sound effects, synthesised and encoded as mp3.

Effects are sox `synth` chains (segments separated by ":" play one after another), one recipe
per event so each sounds different. Music is sequenced here note by note (melody, bass, a soft
beat) into a WAV whose length is a whole number of bars and whose every note dies away inside
the loop, so the track loops without a seam; sox sets its level and lame encodes it.

Determinism: sox runs with dither off (-D) and a fixed random seed (-R); lame gets fixed options
and writes no ID3 tag; the note generator is seeded from the track name.
"""
import math
import os
import random
import struct
import subprocess
import wave

RATE = 22050
LAME = ["lame", "--quiet", "-m", "m", "--noreplaygain", "-b", "64"]


def _chain(*segments):
    out = []
    for i, seg in enumerate(segments):
        if i:
            out.append(":")
        out += seg.split()
    return out


# effect path under Audio/SFX -> sox synth chain (lengths in seconds, each effect under 1.5 s)
EFFECTS = {
    "Common/Icon_btn_select.mp3": _chain("synth 0.07 sine 1100-1700 fade q 0 0.07 0.04"),
    "Common/popup_open.mp3": _chain("synth 0.2 sine 380-920 fade q 0.01 0.2 0.08"),
    "Common/popup_close.mp3": _chain("synth 0.2 sine 920-380 fade q 0.01 0.2 0.08"),
    "Play_ready.mp3": _chain("synth 0.16 triangle 523 fade q 0.01 0.16 0.05", "synth 0.34 triangle 659 fade q 0.01 0.34 0.2"),
    "Play_go.mp3": _chain("synth 0.12 square 784 vol 0.5 fade q 0.01 0.12 0.04",
                          "synth 0.42 square 1047 vol 0.5 fade q 0.01 0.42 0.3"),
    "Play_countdown.mp3": _chain("synth 0.14 sine 880 fade q 0.005 0.14 0.1"),
    "Play_time_over.mp3": _chain("synth 0.22 sawtooth 660 vol 0.5 fade q 0.01 0.22 0.05",
                                 "synth 0.22 sawtooth 523 vol 0.5 fade q 0.01 0.22 0.05",
                                 "synth 0.6 sawtooth 392 vol 0.5 fade q 0.01 0.6 0.4"),
    "Play_game_over.mp3": _chain("synth 0.3 triangle 392 fade q 0.01 0.3 0.08", "synth 0.3 triangle 330 fade q 0.01 0.3 0.08",
                                 "synth 0.8 triangle 262 tremolo 6 60 fade q 0.01 0.8 0.6"),
    "Play_highscore.mp3": _chain("synth 0.1 square 523 vol 0.4", "synth 0.1 square 659 vol 0.4", "synth 0.1 square 784 vol 0.4",
                                 "synth 0.5 square 1047 vol 0.4 fade q 0.01 0.5 0.35"),
    "Play_newrecord.mp3": _chain("synth 0.12 triangle 659", "synth 0.12 triangle 784", "synth 0.12 triangle 988",
                                 "synth 0.9 triangle 1319 tremolo 8 40 fade q 0.01 0.9 0.6"),
    "Play_levelup.mp3": _chain("synth 0.08 sine 523", "synth 0.08 sine 659", "synth 0.08 sine 784", "synth 0.08 sine 1047",
                               "synth 0.7 sine 1319 fade q 0.01 0.7 0.5"),
    "Play_combo_1.mp3": _chain("synth 0.35 pluck 660 fade q 0 0.35 0.2"),
    "Play_combo_2.mp3": _chain("synth 0.1 pluck 660", "synth 0.35 pluck 880 fade q 0 0.35 0.2"),
    "Play_combo_3.mp3": _chain("synth 0.08 pluck 660", "synth 0.08 pluck 880", "synth 0.35 pluck 1109 fade q 0 0.35 0.2"),
    "Play_combo_4.mp3": _chain("synth 0.07 pluck 784", "synth 0.07 pluck 988", "synth 0.07 pluck 1175",
                               "synth 0.5 pluck 1568 fade q 0 0.5 0.3"),
    "Play_upgrade_1.mp3": _chain("synth 0.4 sine 500-1000 fade q 0.01 0.4 0.2"),
    "Play_upgrade_2.mp3": _chain("synth 0.5 sine 600-1400 fade q 0.01 0.5 0.25"),
    "Play_upgrade_3.mp3": _chain("synth 0.6 sine 700-1800 tremolo 12 30 fade q 0.01 0.6 0.3"),
    "Play_upgrade_4.mp3": _chain("synth 0.3 sine 800-1600", "synth 0.7 sine 1600-2400 tremolo 16 50 fade q 0 0.7 0.4"),
    "Play_lineup.mp3": _chain("synth 0.07 pluck 440", "synth 0.07 pluck 554", "synth 0.25 pluck 659 fade q 0 0.25 0.15"),
    "Play_pulled_box.mp3": _chain("synth 0.16 pinknoise lowpass 2500 fade q 0.02 0.16 0.1"),
    "Play_pushed_box.mp3": _chain("synth 0.3 brownnoise lowpass 900 fade q 0.01 0.3 0.2"),
    "Play_center_box.mp3": _chain("synth 0.14 sine 190-80 fade q 0.002 0.14 0.1"),
    "Play_box_fall_down.mp3": _chain("synth 0.5 sine 340-60 fade q 0.005 0.5 0.3"),
    "Play_Boom.mp3": _chain("synth 1.0 brownnoise overdrive 20 lowpass 1400 fade q 0.002 1.0 0.9"),
    "Play_volcano.mp3": _chain("synth 1.4 brownnoise tremolo 7 70 lowpass 500 fade q 0.1 1.4 0.6"),
    "Play_cakeevent_cutin.mp3": _chain("synth 0.2 pluck 523", "synth 0.2 pluck 659", "synth 0.2 pluck 784",
                                       "synth 0.2 pluck 659"),
    "Play_cakeevent_risingedcake.mp3": _chain("synth 1.3 sine 300-1500 tremolo 10 40 fade q 0.05 1.3 0.3"),
    "Play_animal_angry.mp3": _chain("synth 0.45 sawtooth 230-170 tremolo 28 80 lowpass 1800 fade q 0.01 0.45 0.15"),
    "Play_animal_attack.mp3": _chain("synth 0.08 pinknoise vol 0.7", "synth 0.26 square 320-140 vol 0.5 fade q 0 0.26 0.15"),
    "Play_animal_eat.mp3": _chain("synth 0.07 pinknoise lowpass 3000 fade q 0.005 0.07 0.04", "synth 0.06 sine 1 vol 0",
                                  "synth 0.07 pinknoise lowpass 3000 fade q 0.005 0.07 0.04", "synth 0.06 sine 1 vol 0",
                                  "synth 0.07 pinknoise lowpass 3000 fade q 0.005 0.07 0.04"),
    "Play_animal_happy.mp3": _chain("synth 0.12 sine 600-1200 fade q 0.005 0.12 0.04", "synth 0.2 sine 800-1700 fade q 0.005 0.2 0.1"),
    "Play_animal_damage.mp3": _chain("synth 0.45 sine 700-180 tremolo 14 60 fade q 0.005 0.45 0.2"),
    "Play_animal_idle.mp3": _chain("synth 0.35 triangle 310-280 vol 0.5 fade q 0.05 0.35 0.2"),
    # plays looped while the music is off: steady soft wind, which has no seam to hear
    "Play_ambience.mp3": _chain("synth 1.4 pinknoise lowpass 500 vol 0.5"),
    "ProducerLogo_jingle.mp3": _chain("synth 0.12 pluck 523", "synth 0.12 pluck 659", "synth 0.12 pluck 784",
                                      "synth 0.9 pluck 1047 fade q 0 0.9 0.6"),
}

NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def freq(name):
    """Frequency of a note name like 'E4' or 'F#3'."""
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((NOTE[pitch] + 12 * (octave + 1) - 69) / 12)


# track under Audio/BGM -> (beats per minute, bars, chord roots per bar, scale, lead wave, mood)
MUSIC = {
    "bgm_play.mp3": (140, 8, ["C", "A", "F", "G", "C", "A", "F", "G"], "major", "square", "busy"),
    "bgm_mainmenu.mp3": (112, 8, ["F", "G", "E", "A", "D", "G", "C", "C"], "major", "triangle", "bouncy"),
    "bgm_result.mp3": (92, 6, ["C", "F", "G", "C", "F", "G"], "major", "triangle", "calm"),
    "bgm_play_cakeevent.mp3": (156, 8, ["G", "C", "D", "G", "E", "C", "D", "G"], "major", "square", "busy"),
    "Bgm_Intro.mp3": (100, 6, ["A", "F", "C", "G", "A", "G"], "minor", "triangle", "calm"),
}

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]


def _osc(kind, phase):
    p = phase % 1.0
    if kind == "square":
        return 0.6 if p < 0.5 else -0.6
    if kind == "triangle":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    return math.sin(2 * math.pi * p)


def _note(buf, start, length, f, kind, amp, decay):
    """Adds one note; its envelope reaches zero before the note's slot ends."""
    n = int(length * RATE)
    attack = min(200, n // 8)
    for i in range(n):
        env = (i / attack if i < attack else math.exp(-decay * (i - attack) / RATE)) * (1 - i / n)
        j = start + i
        if j < len(buf):
            buf[j] += amp * env * _osc(kind, f * i / RATE)


def _drum(buf, start, length, rnd, amp, tone):
    n = int(length * RATE)
    for i in range(n):
        env = math.exp(-40 * i / RATE) * (1 - i / n)
        j = start + i
        if j < len(buf):
            noise = rnd.uniform(-1, 1)
            buf[j] += amp * env * (noise * 0.5 + math.sin(2 * math.pi * tone * i / RATE) * (1 - i / n))


def render_music(name):
    bpm, bars, roots, scale, lead, mood = MUSIC[name]
    rnd = random.Random(name)
    beat = 60.0 / bpm
    total = int(round(bars * 4 * beat * RATE))
    buf = [0.0] * total
    steps = MAJOR if scale == "major" else MINOR
    step = {"busy": 0.5, "bouncy": 0.5, "calm": 1.0}[mood]
    for bar, root in enumerate(roots):
        base = NOTE[root]
        bar_start = bar * 4 * beat
        # bass: root and fifth on the beats
        for b in range(4):
            semi = base + (7 if b % 2 else 0)
            f = freq("C2") * 2 ** (semi / 12)
            _note(buf, int((bar_start + b * beat) * RATE), beat * 0.95, f, "triangle", 0.35, 3.0)
        # melody: notes of the scale near the chord, a fixed pattern per track
        t = 0.0
        while t < 4 - 1e-6:
            if rnd.random() < 0.85:
                degree = rnd.choice([0, 2, 4, 4, 2, 5, 6, 7])
                octave = 12 * (degree // 7)
                semi = base + steps[degree % 7] + octave
                f = freq("C5") * 2 ** (semi / 12)
                _note(buf, int((bar_start + t * beat) * RATE), step * beat * 0.98, f, lead, 0.22, 5.0)
            t += step
        # beat: soft kick on 1 and 3, hat on the off-beats
        for b in range(4):
            if b % 2 == 0:
                _drum(buf, int((bar_start + b * beat) * RATE), beat * 0.5, rnd, 0.35, 60)
            if mood != "calm":
                _drum(buf, int((bar_start + (b + 0.5) * beat) * RATE), beat * 0.25, rnd, 0.08, 0)
    peak = max(1e-6, max(abs(v) for v in buf))
    return [v / peak * 0.9 for v in buf]


def _write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples))


def _encode(sox_args, out_path):
    """sox (reading a WAV file or running its own synth) -> a WAV file -> lame -> mp3."""
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    wav = out_path + ".wav"
    fmt = ["-r", str(RATE), "-c", "1", "-b", "16", wav]
    subprocess.run(["sox", "-V1", "-D", "-R"] + sox_args[:1] + fmt + sox_args[1:], check=True)
    subprocess.run(LAME + [wav, out_path], check=True)
    os.remove(wav)


def write_effect(out_dir, name):
    out = os.path.join(out_dir, "Audio", "SFX", name)
    _encode(["-n"] + EFFECTS[name] + ["gain", "-n", "-2"], out)
    return name


def write_music(out_dir, name, tmp_dir):
    src = os.path.join(tmp_dir, name.replace(".mp3", ".wav"))
    _write_wav(src, render_music(name))
    out = os.path.join(out_dir, "Audio", "BGM", name)
    _encode([src, "gain", "-n", "-3"], out)
    os.remove(src)
    return name
