#include "Brennix/GUI/Menu/CreditsHUD.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/ExtraHUD.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"

#include <array>
#include <vector>

namespace brennix::gui::menu {

namespace {

constexpr const char* title = "Brennix: Ashes of the Hegemony";
constexpr const char* developer = "Ferunsoft";
constexpr const char* publisher = "Quillmoor Interactive";
constexpr const char* licensor = "Dravmark";

struct Party {
    const char* key;
    const char* name;
    const char* logo;
};

constexpr std::array<Party, 3> parties{{
    {"Credits/DevelopedBy", developer, "Images/FerunsoftLogo"},
    {"Credits/PublishedBy", publisher, "Images/QuillmoorLogo"},
    {"Credits/DravmarkBy", licensor, "Images/OakhollowLogo"},
}};

struct Section {
    const char* heading;
    std::vector<const char*> names;
};

// The people behind the game, in the order the credits list them.
const std::vector<Section>& getSections()
{
    static const std::vector<Section> sections{
        {"Credits/DesignAndProgramming", {"Ilse Varnholm", "Teodor Quist"}},
        {"Credits/Graphics", {"Maren Oakes"}},
        {"Credits/Writing", {"Ansel Brightwater"}},
        {"Credits/Animations", {"Pell Strand"}},
        {"Credits/AdditionalGraphics", {"Wren Halloway", "Odo Fenn"}},
        {"Credits/AdditionalDesign", {"Cass Merriden"}},
        {"Credits/Sound", {"Juno Trask"}},
        {"Credits/Music", {"Lior Ambervale"}},
        {"Credits/VoiceActors", {"Hedda Cole", "Bram Ostler", "Sina Varr"}},
        {"Credits/IntroCinematics", {"Pell Strand", "Maren Oakes"}},
        {"Credits/AdditionalProgramming", {"Rune Calloway"}},
        {"Credits/AdditionalWriting", {"Tamsin Reed"}},
        {"Credits/GermanLocalisation", {"Greta Holm"}},
        {"Credits/FrenchLocalisation", {"Aurel Davin"}},
        {"Credits/RussianLocalisation", {"Mira Sokol"}},
        {"Credits/SpanishLocalisation", {"Inés Caldera"}},
        {"Credits/Manual", {"Ansel Brightwater"}},
        {"Credits/SpecialThanks", {"The testers of the open rounds", "Everyone who sent a crash report"}},
        {"Credits/Chairman", {"Oswin Tarrow"}},
        {"Credits/DevelopmentDirector", {"Leni Marsh"}},
        {"Credits/TechnicalDirector", {"Kasimir Vell"}},
        {"Credits/OperationsDirector", {"Ruth Dannick"}},
        {"Credits/CreativeDirector", {"Yara Holt"}},
        {"Credits/MarketingDirector", {"Edric Pane"}},
        {"Credits/Producers", {"Nell Farrow", "Ivo Brandt"}},
        {"Credits/ProductManagers", {"Sabine Kroll"}},
        {"Credits/JuniorProductManager", {"Timo Lark"}},
        {"Credits/MediaRelations", {"Clara Venn"}},
        {"Credits/ProductionDesign", {"Felix Orme"}},
        {"Credits/ManualLayout", {"Agnes Ruby"}},
        {"Credits/ProductionLead", {"Harald Moss"}},
        {"Credits/ProductionTeam", {"Lotte Brenn", "Matthis Crane"}},
        {"Credits/Administration", {"Wilma Stroud"}},
        {"Credits/CustomerSupport", {"Piet Anker"}},
        {"Credits/WebDevelopment", {"Jonah Kestrel"}},
    };
    return sections;
}

// After this section the publisher's people follow under its name.
constexpr std::size_t lastDeveloperSection = 17;
// The voices were recorded elsewhere; their section says where.
constexpr std::size_t recordingNoteSection = 8;
constexpr const char* recordingNote = "Recorded at the Saltmarsh Studio";

} // namespace

CreditsHUD::CreditsHUD(GUI& gui) : ferun::gui::Container(gui), menuScreen(gui.getMenuScreen())
{
    FERUN_ASSERT(menuScreen);
    menuScreen->assignRegisteredComponent(*this, "creditsHUD");
    registerComponent("creditsContainer", creditsContainer);
    registerComponent("creditsLabel", creditsLabel);
    registerComponent("okButton", okButton);
    setBlueprint(&gui.getBlueprintManager().get("Menu/CreditsHUD", true));
    setVisible(false, false, false);
}

CreditsHUD::~CreditsHUD() = default;

std::string CreditsHUD::buildText() const
{
    ferun::core::Language& language = getCore().getLanguage();
    std::string text = "<style name='MenuTitle'/>" + std::string(title) + "<br/><br/><style name='MenuHeading'/>";
    for (const Party& party : parties) {
        text += formatText(language.get(party.key, true), party.name) +
                "<style name='Default'/><br/><br/><icon texture='" + party.logo +
                "'/><br/><br/><style name='MenuHeading'/>";
    }
    const std::vector<Section>& sections = getSections();
    for (std::size_t index = 0; index < sections.size(); ++index) {
        text += language.get(sections[index].heading, true) + "<style name='Default'/><br/>";
        for (std::size_t name = 0; name < sections[index].names.size(); ++name) {
            text += (name > 0 ? "<br/>" : "") + std::string(sections[index].names[name]);
        }
        if (index == recordingNoteSection) {
            text += "<br/><style name='Italic'/>" + std::string(recordingNote);
        }
        if (index + 1 == sections.size()) {
            break;
        }
        text += "<br/><br/><style name='MenuHeading'/>";
        if (index == lastDeveloperSection) {
            text += "<style name='MenuTitle'/>" + std::string(publisher) + "<br/><style name='MenuHeading'/>";
        }
    }
    return text;
}

void CreditsHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    creditsLabel->setCaption(buildText());
    okButton->getListeners().add(*this);
}

void CreditsHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component != okButton) {
        return;
    }
    setVisible(false, true, true);
    menuScreen->getExtraHUD()->setVisible(true, true, true);
}

} // namespace brennix::gui::menu
