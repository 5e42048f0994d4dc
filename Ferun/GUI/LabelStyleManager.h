#pragma once

#include "Ferun/Core/ResourceFactory.h"
#include "Ferun/Core/ResourceManager.h"
#include "Ferun/GUI/LabelStyle.h"

namespace ferun::gui {

class GUI;

// Makes the GUI's resources from a name and a file, handing each one the GUI.
template<class T>
class ResourceFactory : public ferun::core::ResourceFactory<T> {
public:
    explicit ResourceFactory(GUI& gui) : gui(gui) {}

    std::unique_ptr<T> create(const std::string& name, const std::filesystem::path& file) override
    {
        return std::make_unique<T>(gui, name, file);
    }

private:
    GUI& gui;
};

// The label styles by name. Folders are loaded language first, then "Default": the first file
// of a name wins, so a language overrides only the styles it has.
class LabelStyleManager : public ferun::core::ResourceManager<LabelStyle> {
public:
    explicit LabelStyleManager(GUI& gui);

    // The style labels without one of their own fill from: the one set, else "Default" once it
    // is loaded, else null.
    LabelStyle* getDefaultStyle() const { return defaultStyle != nullptr ? defaultStyle : find("Default"); }
    void setDefaultStyle(LabelStyle* style) { defaultStyle = style; }

private:
    LabelStyle* defaultStyle = nullptr;
};

} // namespace ferun::gui
