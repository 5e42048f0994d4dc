#!/usr/bin/env python3
"""Writes the blueprints of the units' effects and of the explosions on the ground under Data/:
blood and explosion bursts, dust under moving units, the light in a gate's portal, sparks on
armoured hulls, the heal's balls and bands, a jump's thruster fire and smoke, the default
explosions of weapons, the shots, flashes, beams, flames, exhausts and trails of the weapons, the
blessings that players and cities bestow on units, a shockwave's ring and the dust of a jump pack's
landing, the strikes of falling stars and lava, a life leech's motes, a portal passage's flash and
a cluster mine field going off, with the two particle textures they add (blood and heal) and
their materials. The sounds they play are made by make-sample-sounds.sh.

The unit effects name no update queue: the member that owns them advances them under its lock.
Bursts that a hit or a death asks for start with no shots left; the scene adds them.

Run from anywhere; the files are kept in git, so run it again after changing it and commit what
it wrote. The output is repeatable: running it again changes no file.
"""

import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name, file):
    spec = importlib.util.spec_from_file_location(name, os.path.join(HERE, file))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


scene = load("scene_data", "make-scene-data.py")
features = load("feature_data", "make-feature-data.py")

write = scene.write
xml = scene.xml


def queues(render):
    return "    <renderQueues>\n        <renderQueue>%s</renderQueue>\n    </renderQueues>\n" % render


def fade(colour, rise=0.1):
    return ("    <affectors>\n        <colorAffector>\n            <colors>\n"
            '                <color progress="0" value="%s 0"/>\n'
            '                <color progress="%s" value="%s 1"/>\n'
            '                <color progress="1" value="%s 0"/>\n'
            "            </colors>\n        </colorAffector>\n    </affectors>\n" % (colour, rise, colour, colour))


def system(name, comment, kind, material, render, body="", extra="", alignment="MiddleCenter", orientation="Billboarded"):
    xml("Scene/Blueprints/Effects/%s.xml" % name,
        "<!-- %s -->\n<%s material=\"%s\" particleAlignment=\"%s\" particleOrientation=\"%s\"%s>\n"
        % (comment, kind, material, alignment, orientation, extra) + queues(render) + body + "</%s>" % kind)


def emitter(name, comment, attributes, kind="sphereEmitter"):
    xml("Scene/Blueprints/Effects/%s.xml" % name, "<!-- %s -->\n<%s %s/>" % (comment, kind, attributes))


def main():
    write("Video/Textures/Particles/Blood.png", features.soft_disc((150, 20, 20), size=16, noise=0.4, seed=7))
    features.material("Particles/Blood", "Particles/Blood", "A drop of blood.")
    write("Video/Textures/Particles/Heal.png", features.soft_disc((140, 255, 170), size=16, seed=8))
    features.material("Particles/Heal", "Particles/Heal", "A mote of healing light.")

    # The member's own bursts: the first emitter is what the scene fits to the member's size.
    system("Blood", "Blood spurting from a hit organic unit; a burst for each hit, five as it dies.",
           "simpleParticleSystem", "Particles/Blood", "SimpleParticleSystems",
           "    <emitters>\n"
           '        <sphereEmitter emissionVolumeMin="-180 0 0" emissionVolumeMax="180 4 0" flow="Outward" interval="0.15" '
           'spawn="6" shots="0" particleLifeTimeMin="0.3" particleLifeTimeMax="0.6" particleSizeMin="3 3" '
           'particleSizeMax="6 6" particleVelocityMin="30" particleVelocityMax="60"/>\n'
           "    </emitters>\n"
           "    <affectors>\n        <gravityAffector>\n            <force value=\"0 0 -200\"/>\n        </gravityAffector>\n    </affectors>\n")
    system("Dust", "Dust kicked up behind a moving ground unit, while it moves over land.",
           "simpleParticleSystem", "Particles/Dust", "SimpleParticleSystems",
           "    <emitters>\n"
           '        <sphereEmitter emissionVolumeMin="-30 0 2" emissionVolumeMax="30 6 6" flow="Outward" interval="0.2" '
           'spawn="2" particleLifeTimeMin="0.8" particleLifeTimeMax="1.4" particleSizeMin="10 10" '
           'particleSizeMax="18 18" particleVelocityMin="4" particleVelocityMax="10"/>\n'
           "    </emitters>\n" + fade("0.85 0.78 0.65", 0.2))
    system("Explosions", "Explosions over a vehicle's hull as it is destroyed: five bursts.",
           "animatedParticleSystem", "Particles/Ember", "GlowingAnimatedParticleSystems",
           "    <emitters>\n"
           '        <boxEmitter emissionVolumeMin="-1 -1 -1" emissionVolumeMax="1 1 1" flowDirection="0 0 1" interval="0.3" '
           'spawn="4" shots="0" particleLifeTimeMin="0.5" particleLifeTimeMax="0.8" particleSizeMin="14 14" '
           'particleSizeMax="26 26" particleVelocityMin="4" particleVelocityMax="12"/>\n'
           "    </emitters>\n", ' frameCount="2 2" loops="1" variationCount="1 1"')
    system("SparksStripes", "Sparks where an armoured hull is hit; an emitter for each hit.",
           "simpleParticleSystem", "Particles/Spark", "GlowingSimpleParticleSystems", fade("1 0.9 0.6", 0.05))
    emitter("SparksStripesEmitter", "One hit's sparks, along the surface's normal, once.",
            'emissionVolumeMin="-30 0 0" emissionVolumeMax="30 2 0" flow="Outward" interval="1" spawn="8" shots="1" '
            'particleLifeTimeMin="0.15" particleLifeTimeMax="0.3" particleSizeMin="1 6" particleSizeMax="2 10" '
            'particleVelocityMin="80" particleVelocityMax="160"')

    # A heal wraps the member in rising motes and a slow band for two seconds.
    system("Heal", "Healing light around a member; its particles move with it.",
           "simpleParticleSystem", "Particles/Heal", "GlowingSimpleParticleSystems", fade("0.6 1 0.7", 0.2))
    emitter("HealBallsEmitter", "Motes rising around the member.",
            'emissionVolumeMin="-180 10 -10" emissionVolumeMax="180 20 10" flowDirection="0 0 1" interval="0.25" '
            'spawn="3" shots="8" particleLifeTimeMin="0.8" particleLifeTimeMax="1.2" particleSizeMin="3 3" '
            'particleSizeMax="5 5" particleVelocityMin="10" particleVelocityMax="20"')
    emitter("HealBandsEmitter", "A band of light turning round the member.",
            'emissionVolumeMin="-180 18 -2" emissionVolumeMax="180 20 2" flow="Outward" interval="0.5" spawn="8" '
            'shots="4" randomSpawnTimes="false" particleLifeTimeMin="0.6" particleLifeTimeMax="0.6" '
            'particleSizeMin="4 4" particleSizeMax="4 4" particleVelocityMin="2" particleVelocityMax="2"')

    # A gate's portal: a sheet of pale light filling the opening under the arch, rising slowly; the
    # scene shows it while the gate's owner is of a faction that travels through gates.
    system("Portal", "The light in a gate's opening while its owner can travel through it.",
           "simpleParticleSystem", "Particles/Heal", "GlowingSimpleParticleSystems",
           "    <emitters>\n"
           '        <boxEmitter emissionVolumeMin="-17 -1 -20" emissionVolumeMax="17 1 18" flowDirection="0 0 1" '
           'interval="0.1" spawn="3" particleLifeTimeMin="0.8" particleLifeTimeMax="1.2" particleSizeMin="6 6" '
           'particleSizeMax="10 10" particleVelocityMin="2" particleVelocityMax="6"/>\n'
           "    </emitters>\n" + fade("0.55 0.85 1", 0.25))

    # A jump's thrusters, one emitter each bone.
    system("ThrustersFire", "The flame of a jump pack's thrusters.",
           "simpleParticleSystem", "Particles/Ember", "GlowingSimpleParticleSystems", fade("1 0.7 0.3", 0.05))
    emitter("ThrustersFireEmitter", "One thruster's flame, pointing down.",
            'emissionVolumeMin="-20 0 0" emissionVolumeMax="20 1 0" flowDirection="0 0 -1" interval="0.05" spawn="2" '
            'particleLifeTimeMin="0.1" particleLifeTimeMax="0.2" particleSizeMin="4 4" particleSizeMax="6 6" '
            'particleVelocityMin="60" particleVelocityMax="90"', "boxEmitter")
    system("ThrustersSmoke", "The smoke a jump pack's thrusters leave behind.",
           "simpleParticleSystem", "Particles/Dust", "SimpleParticleSystems", fade("0.6 0.6 0.6", 0.1))
    emitter("ThrustersSmokeEmitter", "One thruster's smoke.",
            'emissionVolumeMin="-20 0 0" emissionVolumeMax="20 2 0" flowDirection="0 0 -1" interval="0.1" spawn="1" '
            'particleLifeTimeMin="0.6" particleLifeTimeMax="1" particleSizeMin="8 8" particleSizeMax="14 14" '
            'particleVelocityMin="10" particleVelocityMax="20"', "boxEmitter")

    # The explosions weapons leave on the ground; the scene adds an emitter for each shot.
    system("Explosions/Default", "Explosions on the ground where shots land; a shot's emitter each.",
           "animatedParticleSystem", "Particles/Ember", "GlowingAnimatedParticleSystems", "",
           ' frameCount="2 2" loops="1" variationCount="1 1"')
    emitter("Explosions/DefaultEmitter", "One shot's explosion, on the ground, once.",
            'emissionVolumeMin="-180 0 4" emissionVolumeMax="180 8 12" flow="Outward" interval="1" spawn="1" shots="1" '
            'particleLifeTimeMin="0.4" particleLifeTimeMax="0.6" particleSizeMin="24 24" particleSizeMax="32 32" '
            'particleVelocityMin="0" particleVelocityMax="4"')

    # The rifle's shots: a streak flying a tile in a quarter second, and a flash at the muzzle.
    system("RifleProjectiles", "A rifle's shots in flight; an emitter at each muzzle.",
           "simpleParticleSystem", "Particles/Spark", "GlowingSimpleParticleSystems")
    emitter("RifleProjectilesEmitter", "One volley from a muzzle: a quarter second a tile, straight ahead.",
            'emissionVolumeMin="-1 -1 0" emissionVolumeMax="1 1 0" flow="Outward" interval="0.05" spawn="1" shots="0" '
            'particleLifeTimeMin="0.25" particleLifeTimeMax="0.25" particleSizeMin="3 3" particleSizeMax="3 3" '
            'particleVelocityMin="1024" particleVelocityMax="1024"')
    system("RifleMuzzleFlashes", "The flash at a rifle's muzzle as it fires.",
           "simpleParticleSystem", "Particles/Ember", "GlowingSimpleParticleSystems", fade("1 0.9 0.6", 0.05))
    emitter("RifleMuzzleFlashesEmitter", "One flash, where the shot leaves.",
            'emissionVolumeMin="-180 0 0" emissionVolumeMax="180 1 0" flow="Outward" interval="0.05" spawn="1" shots="0" '
            'particleLifeTimeMin="0.06" particleLifeTimeMax="0.08" particleSizeMin="8 8" particleSizeMax="10 10" '
            'particleVelocityMin="0" particleVelocityMax="0"')


    # The explosions of the heavier weapons' shots: missiles, grenades and charges.
    system("MissileExplosions", "Explosions on the ground where missiles, grenades and charges land; a shot's emitter each.",
           "animatedParticleSystem", "Particles/Ember", "GlowingAnimatedParticleSystems", "",
           ' frameCount="2 2" loops="1" variationCount="1 1"')
    emitter("MissileExplosionsEmitter", "One blast on the ground, once: a burst of fire wider than a shot's.",
            'emissionVolumeMin="-180 0 4" emissionVolumeMax="180 16 20" flow="Outward" interval="1" spawn="3" shots="1" '
            'particleLifeTimeMin="0.5" particleLifeTimeMax="0.8" particleSizeMin="36 36" particleSizeMax="52 52" '
            'particleVelocityMin="10" particleVelocityMax="30"')

    # A beam: a bolt from the muzzle along its aim, as long as a tile (the scene stretches it to
    # the distance); it burns the target halfway through its short life.
    system("TeshBeams", "A beam weapon's bolts; an emitter at each muzzle.",
           "simpleParticleSystem", "Particles/Spark", "GlowingSimpleParticleSystems", fade("0.6 0.85 1", 0.1),
           alignment="MiddleLeft", orientation="AxisBillboarded")
    emitter("TeshBeamsEmitter", "One bolt from a muzzle, straight ahead, standing still while it fades.",
            'emissionVolumeMin="-0.5 -0.5 0" emissionVolumeMax="0.5 0.5 0" flow="Outward" interval="0.05" spawn="1" '
            'shots="0" particleLifeTimeMin="0.3" particleLifeTimeMax="0.3" particleSizeMin="256 5" particleSizeMax="256 5" '
            'particleVelocityMin="0.01" particleVelocityMax="0.01"')
    system("TeshMuzzleFlashes", "The glare at a beam weapon's muzzle as it fires.",
           "simpleParticleSystem", "Particles/Ember", "GlowingSimpleParticleSystems", fade("0.7 0.9 1", 0.05))
    emitter("TeshMuzzleFlashesEmitter", "One glare, where the bolt leaves.",
            'emissionVolumeMin="-180 0 0" emissionVolumeMax="180 1 0" flow="Outward" interval="0.05" spawn="1" shots="0" '
            'particleLifeTimeMin="0.1" particleLifeTimeMax="0.14" particleSizeMin="10 10" particleSizeMax="14 14" '
            'particleVelocityMin="0" particleVelocityMax="0"')

    # A flamer's jet: flames flying a tile in half a second, widening as they go.
    system("Flames", "A flamer's flames while it fires; an emitter at each muzzle.",
           "simpleParticleSystem", "Particles/Ember", "GlowingSimpleParticleSystems", fade("1 0.6 0.2", 0.05))
    emitter("FlamesEmitter", "The jet from one muzzle, a narrow cone ahead.",
            'emissionVolumeMin="-6 -6 0" emissionVolumeMax="6 6 2" flow="Outward" interval="0.04" spawn="2" '
            'particleLifeTimeMin="0.4" particleLifeTimeMax="0.5" particleSizeMin="6 6" particleSizeMax="14 14" '
            'particleVelocityMin="420" particleVelocityMax="480"')

    # A missile's flame at its tail and the smoke it trails; the scene grows both at launch.
    system("MissileExhaust", "The flames of the missiles in flight; an emitter at each missile's tail.",
           "simpleParticleSystem", "Particles/Ember", "GlowingSimpleParticleSystems", fade("1 0.8 0.4", 0.05))
    emitter("MissileExhaustEmitter", "One missile's flame, short-lived around its tail.",
            'emissionVolumeMin="-180 -90 0" emissionVolumeMax="180 90 1" flow="Outward" interval="0.02" spawn="1" '
            'particleLifeTimeMin="0.08" particleLifeTimeMax="0.12" particleSizeMin="4 4" particleSizeMax="6 6" '
            'particleVelocityMin="10" particleVelocityMax="20"')
    system("MissileSmoke", "The smoke trails of the missiles in flight; an emitter at each missile's tail.",
           "simpleParticleSystem", "Particles/Dust", "SimpleParticleSystems", fade("0.7 0.7 0.7", 0.1))
    emitter("MissileSmokeEmitter", "One missile's trail: puffs left behind that drift and fade.",
            'emissionVolumeMin="-180 -90 0" emissionVolumeMax="180 90 1" flow="Outward" interval="0.03" spawn="1" '
            'particleLifeTimeMin="0.6" particleLifeTimeMax="0.9" particleSizeMin="5 5" particleSizeMax="9 9" '
            'particleVelocityMin="4" particleVelocityMax="8"')

    # A cluster mine field going off: blasts all over the tile, a few at a time, each standing on
    # the ground at its own height above it (the explosions of missiles and grenades draw them).
    # A sphere emitter's volume is azimuth, elevation above the level and radius.
    emitter("ClusterMineExplosionsEmitter", "The mines of a tile going off: blasts scattered over it, a few at a time.",
            'emissionVolumeMin="-180 5 8" emissionVolumeMax="180 15 96" flow="Outward" interval="0.12" spawn="2" '
            'shots="6" particleLifeTimeMin="0.5" particleLifeTimeMax="0.8" particleSizeMin="30 30" '
            'particleSizeMax="44 44" particleVelocityMin="6" particleVelocityMax="20"')

    # The blessings the factions' players and cities bestow: one system on every member of the unit
    # on a tile, its emitter at the member's centre.
    system("TranscendentBliss", "A pale golden glow rising over each member of a blessed unit.",
           "simpleParticleSystem", "Particles/Heal", "GlowingSimpleParticleSystems", fade("1 0.9 0.6", 0.3))
    emitter("TranscendentBlissEmitter", "Slow motes drifting up around the member.",
            'emissionVolumeMin="-180 5 -10" emissionVolumeMax="180 25 10" flowDirection="0 0 1" interval="0.2" '
            'spawn="2" shots="10" particleLifeTimeMin="1.0" particleLifeTimeMax="1.6" particleSizeMin="4 4" '
            'particleSizeMax="7 7" particleVelocityMin="8" particleVelocityMax="16"')
    system("ConvertWildlife", "Green leaves whirling round the members of a herd taken into the fold.",
           "simpleParticleSystem", "Particles/Leaf", "SimpleParticleSystems", fade("0.5 1 0.4", 0.2))
    emitter("ConvertWildlifeEmitter", "A ring around the member, rising a little.",
            'emissionVolumeMin="-180 15 -5" emissionVolumeMax="180 30 20" flowDirection="0 0 1" interval="0.15" '
            'spawn="3" shots="8" particleLifeTimeMin="0.8" particleLifeTimeMax="1.4" particleSizeMin="3 3" '
            'particleSizeMax="6 6" particleVelocityMin="10" particleVelocityMax="20"')
    system("SubvertCity", "Violet embers smouldering about the members of a garrison turned against its city.",
           "simpleParticleSystem", "Particles/Ember", "GlowingSimpleParticleSystems", fade("0.8 0.3 1", 0.25))

    # The abilities of the playable factions' units that show an effect of their own. A heal, a
    # city's founding and a strongpoint's construction use the heal and the ground's dust above.
    # A shockwave: one ring of pale blue force bursting flat from the member's weapon as it fires;
    # the member carries the system, which ends with its single shot.
    system("Shockwave", "A ring of force bursting from the member's weapon as it fires, once.",
           "simpleParticleSystem", "Particles/Spark", "GlowingSimpleParticleSystems",
           "    <emitters>\n"
           '        <sphereEmitter emissionVolumeMin="-180 0 4" emissionVolumeMax="180 2 8" flow="Outward" interval="1" '
           'spawn="32" shots="1" randomSpawnTimes="false" particleLifeTimeMin="0.35" particleLifeTimeMax="0.45" '
           'particleSizeMin="10 10" particleSizeMax="14 14" particleVelocityMin="180" particleVelocityMax="220"/>\n'
           "    </emitters>\n" + fade("0.7 0.85 1", 0.1))
    # Stars falling from 1024 above the target tile: streaks of pale light coming straight down,
    # and bursts of light where they land (the ability's weapon's explosions, from their emitter).
    system("FallingStars", "Stars streaking down onto the target tile from high above.",
           "simpleParticleSystem", "Particles/Spark", "GlowingSimpleParticleSystems",
           "    <emitters>\n"
           '        <sphereEmitter emissionVolumeMin="-180 -90 0" emissionVolumeMax="180 90 96" flow="Directional" '
           'flowDirection="0 0 -1" '
           'interval="0.15" spawn="3" shots="6" particleLifeTimeMin="0.9" particleLifeTimeMax="1.0" '
           'particleSizeMin="4 28" particleSizeMax="6 40" particleVelocityMin="1040" particleVelocityMax="1100"/>\n'
           "    </emitters>\n" + fade("0.85 0.9 1", 0.05), alignment="MiddleCenter", orientation="AxisBillboarded")
    emitter("LightExplosionsEmitter", "Where the falling stars land: bursts of white light on the ground.",
            'emissionVolumeMin="-180 5 8" emissionVolumeMax="180 15 80" flow="Outward" interval="0.15" spawn="3" '
            'shots="6" particleLifeTimeMin="0.4" particleLifeTimeMax="0.6" particleSizeMin="28 28" '
            'particleSizeMax="40 40" particleVelocityMin="0" particleVelocityMax="8"')
    # Lava bursting from the ground of the target tile: dark smoke rising from the cracks, and
    # glowing blasts among it.
    system("LavaSmoke", "Dark smoke rising from the cracked ground of the target tile.",
           "simpleParticleSystem", "Particles/Dust", "SimpleParticleSystems", fade("0.3 0.22 0.2", 0.15))
    emitter("LavaSmokeEmitter", "Smoke from the ground all over the tile, rising slowly.",
            'emissionVolumeMin="-180 0 0" emissionVolumeMax="180 8 112" flow="Directional" flowDirection="0 0 1" '
            'interval="0.1" '
            'spawn="3" shots="24" particleLifeTimeMin="1.4" particleLifeTimeMax="2.2" particleSizeMin="24 24" '
            'particleSizeMax="40 40" particleVelocityMin="20" particleVelocityMax="40"')
    emitter("LavaExplosionsEmitter", "Lava bursting out of the ground, in bursts over the tile.",
            'emissionVolumeMin="-180 5 8" emissionVolumeMax="180 20 96" flow="Outward" interval="0.2" spawn="2" '
            'shots="8" particleLifeTimeMin="0.5" particleLifeTimeMax="0.8" particleSizeMin="32 32" '
            'particleSizeMax="48 48" particleVelocityMin="10" particleVelocityMax="30"')
    # A life leech: red motes rising off the opponent and drawn to the member, the faster the
    # farther the opponent stands (the scene multiplies the pull by the distance in tiles).
    system("LifeLeech", "Life drawn from the opponent to the member as red motes.",
           "simpleParticleSystem", "Particles/Heal", "GlowingSimpleParticleSystems",
           "    <emitters>\n"
           '        <sphereEmitter emissionVolumeMin="-180 -90 0" emissionVolumeMax="180 90 16" flow="Outward" interval="0.05" '
           'spawn="2" particleLifeTimeMin="1.0" particleLifeTimeMax="1.0" particleSizeMin="4 4" particleSizeMax="7 7" '
           'particleVelocityMin="4" particleVelocityMax="8"/>\n'
           "    </emitters>\n"
           "    <affectors>\n"
           '        <attractionAffector speed="256"/>\n'
           "        <colorAffector>\n            <colors>\n"
           '                <color progress="0" value="1 0.25 0.3 0"/>\n'
           '                <color progress="0.2" value="1 0.25 0.3 1"/>\n'
           '                <color progress="1" value="1 0.25 0.3 0"/>\n'
           "            </colors>\n        </colorAffector>\n"
           "    </affectors>\n")
    # A passage through a portal: a flash of pale blue light where the member leaves and where it
    # comes out.
    system("LumveyTravelFlash", "The flash of a member passing through a portal.",
           "simpleParticleSystem", "Particles/Heal", "GlowingSimpleParticleSystems", fade("0.6 0.8 1", 0.1))
    emitter("LumveyTravelFlashEmitter", "One flash around the member's centre, once.",
            'emissionVolumeMin="-180 -90 4" emissionVolumeMax="180 90 12" flow="Outward" interval="1" spawn="16" '
            'shots="1" randomSpawnTimes="false" particleLifeTimeMin="0.3" particleLifeTimeMax="0.5" '
            'particleSizeMin="8 8" particleSizeMax="14 14" particleVelocityMin="40" particleVelocityMax="90"')

    # A jump pack's landing: a small puff of dust where the member comes down, once.
    system("SmallCircularDust", "A small ring of dust rising once where a jumping member lands.",
           "simpleParticleSystem", "Particles/Dust", "SimpleParticleSystems",
           "    <emitters>\n"
           '        <sphereEmitter emissionVolumeMin="-180 0 10" emissionVolumeMax="180 10 20" flow="Outward" interval="1" '
           'spawn="8" shots="1" particleLifeTimeMin="0.8" particleLifeTimeMax="1.4" particleSizeMin="10 10" '
           'particleSizeMax="18 18" particleVelocityMin="8" particleVelocityMax="16"/>\n'
           "    </emitters>\n"
           "    <affectors>\n        <colorAffector>\n            <colors>\n"
           '                <color progress="0" value="1 1 1 0.8"/>\n'
           '                <color progress="1" value="1 1 1 0"/>\n'
           "            </colors>\n        </colorAffector>\n        <scaleAffector>\n            <scales>\n"
           '                <scale progress="0" value="1 1"/>\n                <scale progress="1" value="2 2"/>\n'
           "            </scales>\n        </scaleAffector>\n    </affectors>\n")


if __name__ == "__main__":
    main()
