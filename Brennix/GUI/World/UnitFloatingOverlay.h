#pragma once

#include "Brennix/GUI/World/FloatingOverlay.h"

#include <string>
#include <utility>
#include <vector>

namespace brennix::world {
class Unit;
}

namespace brennix::gui::world {

// The floating texts of a unit: damage and healing, experience, a level gained, a rally. The
// unit's values are recorded when the overlay is made and after every comparison, so changes
// between two comparisons add up to one text.
class Overlay::UnitFloatingOverlay : public Overlay::FloatingOverlay {
public:
    // What the texts compare.
    struct Record {
        double hitpoints = 0;
        double experience = 0;
        bool broken = false;
        bool shaken = false;
    };

    UnitFloatingOverlay(Overlay& overlay, brennix::world::Unit& unit);
    ~UnitFloatingOverlay() override;

    bool isShown() const override;
    ferun::gui::Container* getContainer() const override;
    brennix::world::Tile& getTile() const override;
    void updateScreenPosition() override;

    // The base step; then, while the unit is on screen and belongs to a player rather than the
    // wilds, its timed bark: the first frame only draws the delay, and the line of the unit's
    // situation follows when the delay has run out.
    void update(double seconds) override;

    // The texts of the differences since the last record queued, and the unit recorded anew;
    // now and then a bark remarks on a bad wound, a gain of experience or a rally.
    void showChanges();

    // A spoken line over the unit, in the long effect. Nothing while barks are switched off,
    // for an empty line, within the layer's cooldown or for an artefact; a line that shows
    // starts the cooldown. True when it shows.
    bool showBark(const std::string& text);

    // Seconds until a unit's next timed bark: a broken unit speaks every minute, a shaken one
    // within one to three, any other within one to five.
    static double drawBarkDelay(ferun::core::MersenneTwister& random, bool broken, bool shaken);
    // -1 until the first frame in view draws the first delay.
    double getBarkTimer() const { return barkTimer; }

    // The texts (with their effects) that tell the change from one record to the next: hit
    // points and experience from a change of 0.05, a level gained, and a rally from broken or
    // shaken to neither.
    static std::vector<std::pair<std::string, std::string>> describeChanges(const Record& last, const Record& now,
                                                                           const std::string& levelUpText,
                                                                           const std::string& ralliedText);
    static Record record(const brennix::world::Unit& unit);

    brennix::world::Unit& getUnit() const { return unit; }
    const Record& getRecord() const { return last; }

private:
    brennix::world::Unit& unit;
    Record last;
    double barkTimer = -1.0;
};

} // namespace brennix::gui::world
