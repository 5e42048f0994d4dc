#!/usr/bin/env python3
"""Writes the map's atmosphere under Data/: the "Environment" blueprint with the colours of the
four times of day and the five climates, the weather's particle systems and emitters, and the
particles' pictures and materials. Run from anywhere; the files are kept in git, so run it again
after changing it and commit what it wrote."""

import importlib.util
import math
import os

_SPEC = importlib.util.spec_from_file_location(
    "scene_data", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-scene-data.py"))
scene = importlib.util.module_from_spec(_SPEC)
_SPEC.loader.exec_module(scene)

# The light of a time of day is only its hue: the scene divides it by its luminance. Its
# strength comes from the climate under the camera, whose colours multiply it.
TIMES = {
    "midnight": ((0.55, 0.65, 1.0), (0.45, 0.55, 1.0), (0.1, 0.12, 0.2)),
    "morning": ((1.0, 0.92, 0.82), (1.0, 0.85, 0.7), (0.75, 0.7, 0.66)),
    "midday": ((1.0, 1.0, 1.0), (1.0, 1.0, 0.95), (0.8, 0.85, 0.9)),
    "evening": ((1.0, 0.82, 0.72), (1.0, 0.7, 0.5), (0.7, 0.56, 0.5)),
}
CLIMATES = {
    "temperate": ((0.3, 0.3, 0.3), (0.75, 0.75, 0.72), (1.0, 1.0, 1.0)),
    "arctic": ((0.34, 0.36, 0.4), (0.8, 0.82, 0.88), (1.1, 1.15, 1.2)),
    "desert": ((0.34, 0.31, 0.26), (0.85, 0.78, 0.65), (1.15, 1.05, 0.85)),
    "tropical": ((0.28, 0.32, 0.28), (0.7, 0.78, 0.68), (0.9, 1.05, 0.95)),
    "volcanic": ((0.32, 0.24, 0.2), (0.8, 0.6, 0.5), (1.0, 0.7, 0.6)),
}


def color(rgb):
    return "%g %g %g 1" % rgb


def environment():
    types = ""
    for name, (ambient, diffuse, fog) in list(TIMES.items()) + list(CLIMATES.items()):
        types += ('    <%s>\n        <depthFog color="%s"/>\n'
                  '        <light ambientColor="%s" diffuseColor="%s" specularColor="%s"/>\n    </%s>\n'
                  % (name, color(fog), color(ambient), color(diffuse), color((1.0, 1.0, 1.0)), name))
    scene.xml("Scene/Blueprints/Environment.xml",
              "<!-- The map's atmosphere, updated after the camera and the culling. -->\n<environment>\n"
              "    <updateQueues>\n        <updateQueue>Serial</updateQueue>\n    </updateQueues>\n%s</environment>" % types)


def system(name, comment, material, affectors="", variations="1 1"):
    scene.xml("Scene/Blueprints/Effects/%s.xml" % name,
              "<!-- %s -->\n<simpleParticleSystem material=\"%s\" variationCount=\"%s\" particleAlignment=\"MiddleCenter\"\n"
              "                      particleOrientation=\"Billboarded\">\n"
              "    <renderQueues>\n        <renderQueue>SimpleParticleSystems</renderQueue>\n    </renderQueues>\n"
              "    <updateQueues>\n        <updateQueue>Parallel0</updateQueue>\n    </updateQueues>\n"
              "    <affectors>\n%s    </affectors>\n</simpleParticleSystem>" % (comment, material, variations, affectors))


def fade(peak):
    return ("        <colorAffector>\n            <colors>\n"
            '                <color progress="0" value="1 1 1 0"/>\n'
            '                <color progress="0.2" value="1 1 1 %g"/>\n'
            '                <color progress="0.8" value="1 1 1 %g"/>\n'
            '                <color progress="1" value="1 1 1 0"/>\n'
            "            </colors>\n        </colorAffector>\n" % (peak, peak))


def emitter(name, comment, kind, attributes):
    text = "".join('\n    %s="%s"' % item for item in attributes)
    scene.xml("Scene/Blueprints/Effects/%s.xml" % name, "<!-- %s -->\n<%s%s/>" % (comment, kind, text))


def soft_disc(size, tint, softness):
    def pixel(x, y):
        r = math.hypot((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5) * 2
        alpha = max(0.0, 1.0 - r) ** softness
        return tint + (round(255 * alpha),)

    return scene.png(size, size, pixel)


def streak():
    width, height = 8, 32

    def pixel(x, y):
        across = 1.0 - abs((x + 0.5) / width - 0.5) * 2
        along = math.sin(math.pi * (y + 0.5) / height)
        return (200, 215, 235, round(255 * max(0.0, across) * along * 0.8))

    return scene.png(width, height, pixel)


def main():
    environment()
    scene.write("Video/Textures/Particles/Snowflake.png", soft_disc(32, (255, 255, 255), 1.5))
    scene.write("Video/Textures/Particles/DustDrift.png", soft_disc(32, (196, 170, 128), 2.0))
    scene.write("Video/Textures/Particles/Raindrop.png", streak())
    for name, texture, comment in (("Particles/Snow", "Particles/Snowflake", "Snowflakes and snow drift."),
                                   ("Particles/DustDrift", "Particles/DustDrift", "Dust blown over the desert."),
                                   ("Particles/Rain", "Particles/Raindrop", "Falling rain.")):
        scene.material(name, comment, [texture])

    system("Snow", "Snow spiralling down over arctic tiles.", "Particles/Snow", "        <snowAffector/>\n")
    system("SnowChunks", "Lumps of snow thrown up by what moves through it; emitted by their effects.",
           "Particles/Snow")
    system("SnowDrift", "Snow blown along the ground of open arctic tiles.", "Particles/Snow", fade(0.6))
    system("DustDrift", "Dust blown along the ground of open desert tiles.", "Particles/DustDrift", fade(0.5))
    system("EmberDrift", "Embers rising from volcanic ground.", "Particles/Ember", fade(0.9), "2 2")
    system("Rain", "Rain over tropical tiles.", "Particles/Rain")

    emitter("SnowEmitter", "Flakes high above the tile; each spirals down over its life.", "snowEmitter", [
        ("emissionVolumeMin", "-180 -90 0"), ("emissionVolumeMax", "180 90 128"), ("interval", "1"), ("spawn", "6"),
        ("particleLifeTimeMin", "6"), ("particleLifeTimeMax", "8"), ("particleSizeMin", "6 6"),
        ("particleSizeMax", "10 10"), ("loopsMin", "1"), ("loopsMax", "3"), ("radiusMin", "16"), ("radiusMax", "48")])
    emitter("DriftEmitter", "Drift along the ground, with the wind.", "sphereEmitter", [
        ("emissionVolumeMin", "-180 0 0"), ("emissionVolumeMax", "180 10 96"), ("flow", "Directional"),
        ("flowDirection", "1 -1 0.05"), ("interval", "1"), ("spawn", "3"), ("particleLifeTimeMin", "3"),
        ("particleLifeTimeMax", "4"), ("particleSizeMin", "10 10"), ("particleSizeMax", "18 18"),
        ("particleVelocityMin", "20"), ("particleVelocityMax", "40")])
    emitter("RainEmitter", "Drops high above the tile, falling with a little wind.", "sphereEmitter", [
        ("emissionVolumeMin", "-180 -90 0"), ("emissionVolumeMax", "180 90 128"), ("flow", "Directional"),
        ("flowDirection", "0.1 -0.1 -1"), ("interval", "0.5"), ("spawn", "10"), ("particleLifeTimeMin", "0.6"),
        ("particleLifeTimeMax", "0.7"), ("particleSizeMin", "3 30"), ("particleSizeMax", "4 40"),
        ("particleSizeSquared", "false"), ("particleVelocityMin", "3000"), ("particleVelocityMax", "3200")])
    emitter("EmberDriftEmitter", "Embers lifting off hot ground.", "sphereEmitter", [
        ("emissionVolumeMin", "-180 0 0"), ("emissionVolumeMax", "180 10 96"), ("flow", "Directional"),
        ("flowDirection", "0.3 -0.3 1"), ("interval", "1"), ("spawn", "4"), ("particleLifeTimeMin", "2"),
        ("particleLifeTimeMax", "3"), ("particleSizeMin", "4 4"), ("particleSizeMax", "8 8"),
        ("particleVelocityMin", "30"), ("particleVelocityMax", "60")])


if __name__ == "__main__":
    main()
