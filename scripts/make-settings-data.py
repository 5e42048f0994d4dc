#!/usr/bin/env python3
"""Writes the settings screen's blueprints and its English texts: the screen with its five
pages (one row per setting, a caption and its control), the row of one key binding, and the
texts of the settings' captions, the pages and the actions that take key bindings. Run from the
repository's root; the files are committed, so the game needs no run of this script."""

import re
from pathlib import Path
from xml.sax.saxutils import quoteattr

BLUEPRINTS = Path("Data/GUI/Blueprints")
TEXTS = Path("Data/Core/Languages/English/Settings.xml")

# Page -> (member prefix, rows). A row is (member name, key, kind, extra attributes of the control).
PAGES = {
    "Audio": ("audioSettings", [
        ("outputDeviceDropList", "Audio/OutputDevice", "dropList", ""),
        ("masterVolumeSlider", "Audio/MasterVolume", "slider", ""),
        ("musicVolumeSlider", "Audio/MusicVolume", "slider", ""),
        ("effectVolumeSlider", "Audio/EffectVolume", "slider", ""),
        ("ambientVolumeSlider", "Audio/AmbientVolume", "slider", ""),
        ("interfaceVolumeSlider", "Audio/InterfaceVolume", "slider", ""),
        ("cinematicVolumeSlider", "Audio/CinematicVolume", "slider", ""),
        ("hrtfCheckBox", "Audio/HRTF", "checkBox", ""),
    ]),
    "Controls": ("controlsSettings", []),
    "General": ("generalSettings", [
        ("languageDropList", "General/Language", "dropList", ""),
        ("animationSpeedSlider", "General/AnimationSpeed", "slider", ""),
        ("scrollSpeedSlider", "General/ScrollSpeed", "slider", ""),
        ("scrollAccelerationSlider", "General/ScrollAcceleration", "slider", ""),
        ("scrollToActionCheckBox", "General/ScrollToAction", "checkBox", ""),
        ("autoCycleUnitsCheckBox", "General/AutoCycleUnits", "checkBox", ""),
        ("showBarksCheckBox", "General/ShowBarks", "checkBox", ""),
        ("showCinematicsCheckBox", "General/ShowCinematics", "checkBox", ""),
        ("showSubtitlesCheckBox", "General/ShowSubtitles", "checkBox", ""),
        ("showTipsCheckBox", "General/ShowTips", "checkBox", ""),
        ("showPerformanceCheckBox", "General/ShowPerformance", "checkBox", ""),
        ("autoSendReportsCheckBox", "General/AutoSendReports", "checkBox", ""),
    ]),
    "Network": ("networkSettings", [
        ("listenPortTextBox", "Network/ListenPort", "textBox", ' maxLength="5"'),
        ("preferRelayedDataCheckBox", "Network/PreferRelayedData", "checkBox", ""),
    ]),
    "Video": ("videoSettings", [
        ("displayModeDropList", "Video/DisplayMode", "dropList", ""),
        ("monitorDropList", "Video/Monitor", "dropList", ""),
        ("resolutionDropList", "Video/Resolution", "dropList", ""),
        ("verticalSynchronizationDropList", "Video/VerticalSynchronization", "dropList", ""),
        ("deviceDropList", "Video/Device", "dropList", ""),
        ("guiScaleDropList", "Video/GUIScale", "dropList", ""),
        # Frames a second: a fraction times the factor, 0 meaning no cap of its own.
        ("maxFocusedTickrateSlider", "Video/MaxFocusedTickrate", "slider", ' valueFactor="240" valueAffix=""'),
        ("maxUnfocusedTickrateSlider", "Video/MaxUnfocusedTickrate", "slider", ' valueFactor="240" valueAffix=""'),
        ("maxMinimizedTickrateSlider", "Video/MaxMinimizedTickrate", "slider", ' valueFactor="60" valueAffix=""'),
        ("brightnessSlider", "Video/Brightness", "slider", ""),
        ("contrastSlider", "Video/Contrast", "slider", ""),
        ("gammaSlider", "Video/Gamma", "slider", ""),
        ("textureQualityDropList", "Video/TextureQuality", "dropList", ""),
        ("anisotropicFilteringDropList", "Video/AnisotropicFiltering", "dropList", ""),
        ("shadowQualityDropList", "Video/ShadowQuality", "dropList", ""),
        ("cloudShadowsCheckBox", "Video/CloudShadows", "checkBox", ""),
        ("depthFogCheckBox", "Video/DepthFog", "checkBox", ""),
        ("depthOfFieldCheckBox", "Video/DepthOfField", "checkBox", ""),
        ("fxaaCheckBox", "Video/FXAA", "checkBox", ""),
        ("showGridCheckBox", "Video/ShowGrid", "checkBox", ""),
        ("showCliffHighlightsCheckBox", "Video/ShowCliffHighlights", "checkBox", ""),
        ("multiThreadedRenderingCheckBox", "Video/MultiThreadedRendering", "checkBox", ""),
        ("fixedTimeOfDayCheckBox", "Video/FixedTimeOfDay", "checkBox", ""),
        ("fixedTimeOfDayAtSlider", "Video/FixedTimeOfDayAt", "slider", ""),
    ]),
}

# The panel's widest (its padding on either side of the categories and the widest page a row needs),
# its padding, the categories' width, and a row's: a caption of 380 and a control of 260, or a caption
# and the buttons of an action's bindings. A screen 1024 wide leaves the page
# 1024 - 2 x 16 - 2 x 16 - 180 - 4 = 776, the bar of a scrolled page 16 of it; 32 above and below keep
# the panel off the version in the corner.
PANEL_PADDING = 16
CATEGORY_WIDTH = 180
PANEL_WIDTH = 2 * PANEL_PADDING + CATEGORY_WIDTH + 4 + 880
ROW_WIDTH = 740

# Each item names the value "Video/GUIScale" takes.
GUI_SCALES = ["0.75", "1", "1.25", "1.5", "2"]

# The actions that take key bindings, in the control manager's order.
ACTIONS = (["Cancel"] + ["Cargo%d" % n for n in range(10)] +
           ["Chat", "ForceEndTurn", "MarkTile", "NextMusicTrack", "NextTask", "OK", "OpenCompendiumScreen",
            "OpenQuestsScreen", "OpenResearchScreen"] + ["PlayerAction%d" % n for n in range(10)] +
           ["QuickLoad", "QuickSave", "ReloadModifiedResources", "SaveJPGScreenShot", "SaveJPGScreenShotWithoutHUD",
            "SavePNGScreenShot", "SavePNGScreenShotWithoutHUD", "ScrollDown", "ScrollLeft", "ScrollRight", "ScrollUp",
            "SelectNext", "SelectPrevious", "ToggleDebugPanel", "ToggleDisplayMode", "ToggleFPSDisplay", "ToggleHUD",
            "ToggleLoadScreen", "ToggleMixerPanel", "ToggleSaveScreen", "ToggleSettingsScreen", "ToggleStatsPanel",
            "ToggleUnitOverlay", "ToggleYieldOverlay"] + ["UnitAction%d" % n for n in range(15)] +
           ["UnitItem%d" % n for n in range(10)])

# Texts that the words of a name do not give.
TEXT_OVERRIDES = {
    "Audio/HRTF": "Spatial sound for headphones",
    "Video/FXAA": "Smooth edges",
    "Video/GUIScale": "Interface scale",
    "Video/Device": "Graphics device",
    "Video/MaxFocusedTickrate": "Frame rate cap",
    "Video/MaxUnfocusedTickrate": "Frame rate cap in the background",
    "Video/MaxMinimizedTickrate": "Frame rate cap while minimised",
    "Video/FixedTimeOfDayAt": "Time of day",
    "Network/ListenPort": "Port for hosted games",
    "Network/PreferRelayedData": "Connect through the relay",
    "General/AutoSendReports": "Send crash reports",
    "General/ShowPerformance": "Show frame rate",
    "Controls/OK": "Confirm",
    "Controls/ToggleFPSDisplay": "Toggle frame rate display",
    "Controls/ToggleHUD": "Toggle interface",
    "Controls/SaveJPGScreenShot": "Screenshot (JPG)",
    "Controls/SaveJPGScreenShotWithoutHUD": "Screenshot without interface (JPG)",
    "Controls/SavePNGScreenShot": "Screenshot (PNG)",
    "Controls/SavePNGScreenShotWithoutHUD": "Screenshot without interface (PNG)",
}

NUMBERED_TEXTS = {
    "Video/DisplayMode0": "Full screen",
    "Video/DisplayMode1": "Window",
    "Video/DisplayMode2": "Window without border",
    "Video/ShadowQuality0": "Low",
    "Video/ShadowQuality1": "Medium",
    "Video/ShadowQuality2": "High",
    "Video/TextureQuality0": "Low",
    "Video/TextureQuality1": "Medium",
    "Video/TextureQuality2": "High",
    "Video/VerticalSynchronization-1": "Adaptive",
    "Video/VerticalSynchronization0": "Off",
    "Video/VerticalSynchronization1": "On",
    "Video/GUIScaleCustom": "%1%%%",
}


def words(key):
    if key in TEXT_OVERRIDES:
        return TEXT_OVERRIDES[key]
    name = key.split("/", 1)[1]
    name = re.sub(r"(\d+)$", lambda match: " " + str(int(match.group(1)) + 1), name)
    spaced = re.sub(r"(?<=[a-z])(?=[A-Z])", " ", name)
    return spaced[0] + spaced[1:].lower()


def control_element(kind, member, extra):
    sizes = {"dropList": "260 28", "textBox": "260 24", "checkBox": None, "slider": None}
    size = ' preferredSize="%s"' % sizes[kind] if sizes[kind] else ""
    if kind == "dropList" and member.endswith("guiScaleDropList"):
        items = "".join('\n\t\t\t\t\t\t<labeledListItem name=%s label.caption=%s/>' % (quoteattr(scale), quoteattr(
            str(round(float(scale) * 100)) + "%")) for scale in GUI_SCALES)
        return "<dropList name=%s%s%s>%s\n\t\t\t\t\t</dropList>" % (quoteattr(member), size, extra, items)
    return "<%s name=%s%s%s/>" % (kind, quoteattr(member), size, extra)


def caption(key):
    return quoteattr("<string name='Settings/%s'/>" % key)


def page(name, prefix, rows):
    lines = ['\t\t<container name="%s.container" preferredSize="FillParent FillParent" layout="Flow" '
             'layout.direction="TopToBottom" visible="0" showEffect="FadeIn" hideEffect="FadeOut">' % prefix]
    # The rows take the height the buttons below leave.
    scrolled = 'preferredSize="FillParent FillParent" weights="0 1" wheelScroll="Vertical"'
    if name == "Controls":
        lines.append('\t\t\t<scrollableContainer name="%s.scrollableContainer" %s/>' % (prefix, scrolled))
    else:
        lines.append('\t\t\t<scrollableContainer %s>' % scrolled)
        for member, key, kind, extra in rows:
            lines.append('\t\t\t\t<container preferredSize="%d 30" layout="Flow" layout.alignment="MiddleLeft">' % ROW_WIDTH)
            lines.append('\t\t\t\t\t<label caption=%s preferredSize="380 24" interactive="0"/>' % caption(key))
            lines.append("\t\t\t\t\t" + control_element(kind, prefix + "." + member, extra))
            lines.append("\t\t\t\t</container>")
        lines.append("\t\t\t</scrollableContainer>")
    lines.append('\t\t\t<container preferredSize="WrapContent WrapContent" layout="Flow" layout.gap="12 0">')
    if name == "General":
        lines.append('\t\t\t\t<button name="%s.resetTipsButton" label.caption=%s/>' % (prefix, caption("ResetTips")))
    lines.append('\t\t\t\t<button name="%s.restoreDefaultsButton" label.caption=%s/>' % (
        prefix, quoteattr("<string name='GUI/RestoreDefaults'/>")))
    lines.append("\t\t\t</container>")
    lines.append("\t\t</container>")
    return lines


def settings_blueprint():
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by scripts/make-settings-data.py. On a panel of its own, so that over the map no text",
             "     stands on bare ground: the categories on the left, the chosen page on the right, OK below. The panel takes the",
             "     screen's height and, up to %d, its width, less a margin, so that a page shows as many rows as"
             % PANEL_WIDTH,
             "     the screen holds; its rows fit the page of a screen 1024 wide. Every named child is one the",
             "     screen binds. -->",
             '<settingsHUD preferredSize="FillParent FillParent" layout="Relative" layout.alignment="MiddleCenter" '
             'showEffect="FadeInLeft" hideEffect="FadeOutRight">',
             '\t<contentContainer preferredSize="FillParent FillParent" maxSize="%d 0" margin="16 32" '
             'surface.texture="GUI/ShadowedSurface" content.margin="%d 8" content.layout="Flow" '
             'content.layout.direction="TopToBottom" content.layout.alignment="TopCenter">' % (PANEL_WIDTH, PANEL_PADDING),
             '\t\t<label style="Title" caption=%s interactive="0"/>' % quoteattr("<string name='MainMenu/Settings'/>"),
             '\t\t<container preferredSize="FillParent FillParent" weights="0 1" layout="Flow">',
             '\t\t\t<list name="categoryList" preferredSize="%d FillParent" highlightOnHover="1" highlightOnSelect="1" '
             'hideScrollBars="1">' % CATEGORY_WIDTH]
    for name in PAGES:
        lines.append('\t\t\t\t<navigationListItem name="%s" preferredSize="%d 32" label.caption=%s/>' % (
            name, CATEGORY_WIDTH, caption(name)))
    lines.append("\t\t\t</list>")
    lines.append('\t\t\t<container name="categoryContainer" preferredSize="FillParent FillParent" weights="1 0" '
                 'layout="Absolute">')
    for name, (prefix, rows) in PAGES.items():
        lines.extend("\t\t" + line for line in page(name, prefix, rows))
    lines.append("\t\t\t</container>")
    lines.append("\t\t</container>")
    lines.append('\t\t<navigationOKButton name="okButton" label.caption=%s/>' % quoteattr("<string name='GUI/OK'/>"))
    lines.append("\t</contentContainer>")
    lines.append("</settingsHUD>")
    return "\n".join(lines) + "\n"


CONTROL_CONTAINER = """<?xml version="1.0" encoding="utf-8"?>
<!-- Written by scripts/make-settings-data.py. An action's name, then a button per binding, side by side;
     bindings too long for one line take a second one, and the row grows. -->
<controlContainer preferredSize="740 WrapContent" minSize="0 30" layout="Flow" layout.alignment="MiddleLeft">
	<label name="label" caption="" preferredSize="380 24" interactive="0"/>
	<container name="bindingButtonsContainer" preferredSize="356 WrapContent" minSize="0 30" layout="Flow" layout.alignment="MiddleLeft"/>
</controlContainer>
"""


def texts():
    entries = [(name, name) for name in PAGES]
    entries.append(("ResetTips", "Show every tip again"))
    # Not a page here: the lobby's settings, which its restore-defaults question names.
    entries.append(("World", "World"))
    for _, (_, rows) in PAGES.items():
        for _, key, _, _ in rows:
            entries.append((key, words(key)))
    entries.extend(NUMBERED_TEXTS.items())
    for action in ACTIONS:
        key = "Controls/" + action
        entries.append((key, words(key)))
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by scripts/make-settings-data.py: the settings screen's pages and captions, and the",
             "     names of the actions that take key bindings. -->",
             "<language>"]
    for name, value in entries:
        lines.append("\t<entry name=%s value=%s/>" % (quoteattr(name), quoteattr(value)))
    lines.append("</language>")
    return "\n".join(lines) + "\n"


(BLUEPRINTS / "SettingsHUD.xml").write_text(settings_blueprint())
(BLUEPRINTS / "ControlContainer.xml").write_text(CONTROL_CONTAINER)
TEXTS.write_text(texts())
