#include "Ferun/Core/Color.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/LabelStyle.h"
#include "Ferun/GUI/LabelStyleManager.h"

#include "Support/ExceptionChain.h"
#include "Support/GUIHarness.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using ferun::gui::LabelStyle;
using ferun::test::GUIHarness;

namespace {

void write(const std::filesystem::path& file, const std::string& content)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << content;
}

} // namespace

TEST(LabelStyle, TheLanguageFolderWinsAndOnlyForTheStylesItHas)
{
    GUIHarness harness;
    ferun::test::TempDirectory mod;
    ferun::test::TempDirectory base;
    write(mod / "English/Title.xml", "<style size='30'/>");
    write(base / "English/Shadowed.xml", "<style size='11' glowColor='0 0 0 0.5'/>");
    write(base / "Default/Shadowed.xml", "<style size='12'/>");
    write(base / "Default/Title.xml", "<style size='18'/>");
    write(base / "Default/Default.xml", "<style font='DejaVuSansMono' size='14' color='1 1 1 1'/>");
    ferun::gui::LabelStyleManager& styles = harness.gui->getLabelStyleManager();
    // Data directories in load order, the language before the default folder in each.
    for (const ferun::test::TempDirectory* directory : {&mod, &base}) {
        styles.addDirectory(directory->getPath() / "English");
        styles.addDirectory(directory->getPath() / "Default");
    }
    styles.loadAll(2);
    EXPECT_EQ(styles.get("Title").size, 30u);
    EXPECT_EQ(styles.get("Shadowed").size, 11u);
    ASSERT_TRUE(styles.get("Shadowed").glowColor.has_value());
    EXPECT_EQ(styles.get("Shadowed").glowColor->a, 0.5f);
    ASSERT_NE(styles.getDefaultStyle(), nullptr);
    EXPECT_EQ(styles.getDefaultStyle()->font, "DejaVuSansMono");

    // Filling from the default: set fields stay, unset ones are taken.
    LabelStyle shadowed(styles.get("Shadowed"));
    shadowed.inheritFrom(*styles.getDefaultStyle());
    EXPECT_EQ(shadowed.size, 11u);
    EXPECT_EQ(shadowed.font, "DejaVuSansMono");
}

TEST(LabelStyle, TagsApplyTheirAttributesInOrder)
{
    GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    ferun::test::TempDirectory folder;
    write(folder / "ShadowedHeading.xml", "<style size='20' glowColor='0 0 0 1'/>");
    gui.getLabelStyleManager().addDirectory(folder.getPath());
    gui.getLabelStyleManager().loadAll(1);

    // A name replaces everything before it; what follows applies on top.
    const LabelStyle before(gui, "<style size='9' name='ShadowedHeading'/>");
    EXPECT_TRUE(before == gui.getLabelStyleManager().get("ShadowedHeading"));
    const LabelStyle after(gui, "<anything name='ShadowedHeading' size='9' upperCase='1'/>");
    EXPECT_EQ(after.size, 9u);
    EXPECT_TRUE(after.glowColor.has_value());
    EXPECT_EQ(after.upperCase, true);

    LabelStyle colored(gui, "<style color='1 0 0 1'/>");
    EXPECT_TRUE(colored.color.has_value());
    colored.applyAttribute("color", U"Default");
    EXPECT_FALSE(colored.color.has_value());
    // Unset fields are not compared, whatever they held.
    EXPECT_TRUE(colored == LabelStyle(gui));
    EXPECT_THROW(LabelStyle(gui, "<style size='-3'/>"), ferun::core::Exception);
}

TEST(LabelStyle, StyleFilesRefuseUnknownHinting)
{
    GUIHarness harness;
    ferun::test::TempDirectory folder;
    write(folder / "Crisp.xml", "<style hinting='Engine' strokeSize='1.5'/>");
    write(folder / "Wrong.xml", "<style hinting='native'/>");
    ferun::gui::LabelStyleManager& styles = harness.gui->getLabelStyleManager();
    styles.addDirectory(folder.getPath());
    styles.get("Crisp").load();
    EXPECT_EQ(styles.get("Crisp").hinting, LabelStyle::Hinting::Engine);
    EXPECT_EQ(styles.get("Crisp").strokeSize, 1.5f);
    try {
        styles.get("Wrong").load();
        ADD_FAILURE() << "a hinting of another case was accepted";
    } catch (const ferun::core::Exception& exception) {
        const std::vector<std::string> chain = ferun::test::getMessageChain(exception);
        EXPECT_TRUE(ferun::test::endsWith(chain.back(), "Invalid hinting \"native\".")) << chain.back();
    }
}
