"""Particle systems: a sparkle burst (blocks merging, an animal changing) and an explosion
(a bomb going off), each with its texture next to it. Both emit for a short moment only, so the
system finishes and removes itself."""
import os

from draw import Canvas
from sheets import save_png

# key: (kind, value); kinds are real, integer, string, bool
SYSTEMS = {
    "blockpot03.plist": [
        ("textureFileName", "string", "spark.png"),
        ("duration", "real", 0.1),
        ("maxParticles", "integer", 48),
        ("emissionRate", "real", 480),
        ("particleLife", "real", 0.6), ("particleLifeVariance", "real", 0.2),
        ("speed", "real", 240), ("speedVariance", "real", 90),
        ("angle", "real", 90), ("angleVariance", "real", 180),
        ("gravityX", "real", 0), ("gravityY", "real", -320),
        ("positionVarianceX", "real", 12), ("positionVarianceY", "real", 12),
        ("startSize", "real", 42), ("startSizeVariance", "real", 12),
        ("endSize", "real", 8), ("endSizeVariance", "real", 4),
        ("startColor", "string", "{1,0.95,0.6,1}"), ("startColorVariance", "string", "{0,0.05,0.3,0}"),
        ("endColor", "string", "{1,0.5,0.8,0}"), ("endColorVariance", "string", "{0,0.2,0.2,0}"),
        ("rotationStart", "real", 0), ("rotationStartVariance", "real", 180),
        ("rotationEnd", "real", 360), ("rotationEndVariance", "real", 180),
        ("additive", "bool", True),
    ],
    "bomb01.plist": [
        ("textureFileName", "string", "fire.png"),
        ("duration", "real", 0.15),
        ("maxParticles", "integer", 90),
        ("emissionRate", "real", 600),
        ("particleLife", "real", 0.8), ("particleLifeVariance", "real", 0.3),
        ("speed", "real", 320), ("speedVariance", "real", 140),
        ("angle", "real", 90), ("angleVariance", "real", 180),
        ("gravityX", "real", 0), ("gravityY", "real", -120),
        ("positionVarianceX", "real", 20), ("positionVarianceY", "real", 20),
        ("startSize", "real", 80), ("startSizeVariance", "real", 24),
        ("endSize", "real", 24), ("endSizeVariance", "real", 10),
        ("startColor", "string", "{1,0.7,0.2,1}"), ("startColorVariance", "string", "{0,0.2,0.1,0}"),
        ("endColor", "string", "{0.35,0.12,0.05,0}"), ("endColorVariance", "string", "{0.1,0.05,0.05,0}"),
        ("rotationStart", "real", 0), ("rotationStartVariance", "real", 180),
        ("rotationEnd", "real", 0), ("rotationEndVariance", "real", 90),
        ("additive", "bool", True),
    ],
}


def spark_texture():
    c = Canvas(32, 32)
    c.circle(16, 16, 15, fill=(255, 255, 255, 60))
    c.star(16, 16, 15, 4, n=4, rot=0, fill=(255, 255, 255))
    c.circle(16, 16, 5, fill=(255, 255, 255))
    c.glow(2, 0.8)
    return c.finish()


def fire_texture():
    c = Canvas(64, 64)
    for k in range(8):
        r = 31 - k * 3.5
        c.circle(32, 32, r, fill=(255, 255, 255, 40 + k * 25))
    return c.finish()


def _value(kind, v):
    if kind == "string":
        return "<string>%s</string>" % v
    if kind == "integer":
        return "<integer>%d</integer>" % v
    if kind == "bool":
        return "<true/>" if v else "<false/>"
    return "<real>%s</real>" % repr(float(v))


def write_all(out_dir):
    folder = os.path.join(out_dir, "Particles")
    os.makedirs(folder, exist_ok=True)
    save_png(spark_texture(), os.path.join(folder, "spark.png"))
    save_png(fire_texture(), os.path.join(folder, "fire.png"))
    for name in sorted(SYSTEMS):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
        for key, kind, v in SYSTEMS[name]:
            lines.append("    <key>%s</key>%s" % (key, _value(kind, v)))
        lines += ["</dict>", "</plist>", ""]
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines))
    return sorted(SYSTEMS)
