#pragma once

#include "Ferun/Core/Serializable.h"
#include "Ferun/Core/Vector.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ferun::gui::effect {

class EffectModel;

// Moves one property of an effect model through keyframes: each key is a progress within one
// pass and a value, and the property is taken between the first two neighbouring keys that
// enclose the model's progress. Affectors are read from effect files only; they are never sent
// or saved.
class Affector : public ferun::core::Serializable {
public:
    struct Key {
        float progress = 0;
        ferun::core::Vector value{0, 0, 0, 1};
    };

    // listName is the element holding the keys ("colors"), keyName each key's ("color").
    Affector(std::string listName, std::string keyName);
    ~Affector() override;

    using ferun::core::Serializable::deserialize;
    void deserializeNode(const Node& node) override;
    virtual void affect(EffectModel& model) const = 0;

    // The property at the progress; false when no pair of keys encloses it. Of two neighbouring
    // keys at the same progress, the later one is taken.
    bool interpolate(double progress, ferun::core::Vector& result) const;
    void addKey(float progress, const ferun::core::Vector& value) { keys.push_back({progress, value}); }
    const std::vector<Key>& getKeys() const { return keys; }
    const std::string& getListName() const { return listName; }

protected:
    // Throws the assertion failure of the affector's kind when it has fewer than two keys.
    void checkKeys(const char* assertion) const;

private:
    std::vector<Key> keys;
    std::string listName;
    std::string keyName;
};

// Writes the model's colour multiplier (red, green, blue, alpha).
class ColorAffector : public Affector {
public:
    ColorAffector() : Affector("colors", "color") {}
    void affect(EffectModel& model) const override;
};

// Writes the model's scale (x and y are used).
class ScaleAffector : public Affector {
public:
    ScaleAffector() : Affector("scales", "scale") {}
    void affect(EffectModel& model) const override;
};

// Writes the model's translation in GUI units (x, y and z are used).
class TranslationAffector : public Affector {
public:
    TranslationAffector() : Affector("translations", "translation") {}
    void affect(EffectModel& model) const override;
};

} // namespace ferun::gui::effect
