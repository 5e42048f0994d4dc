#pragma once

#include "Brennix/World/Model/ModelFactory.h"
#include "Ferun/Core/Serializable.h"

#include <memory>

namespace brennix::world {

class BeamWeaponModel;
class ExplosiveWeaponModel;
class FlamerWeaponModel;
class GrenadeWeaponModel;
class MissileWeaponModel;
class PowerWeaponModel;
class ProjectileWeaponModel;
class WeaponModel;

// The scene's builder of weapon visuals, one operation per weapon model kind; and the reader
// that makes a weapon model from the element that names its kind.
class WeaponModelFactory : public ModelFactory {
public:
    virtual void create(const WeaponModel& model) = 0;
    virtual void create(const ProjectileWeaponModel& model) = 0;
    virtual void create(const PowerWeaponModel& model) = 0;
    virtual void create(const MissileWeaponModel& model) = 0;
    virtual void create(const GrenadeWeaponModel& model) = 0;
    virtual void create(const FlamerWeaponModel& model) = 0;
    virtual void create(const ExplosiveWeaponModel& model) = 0;
    virtual void create(const BeamWeaponModel& model) = 0;

    // "beamWeapon", "explosiveWeapon", "flamerWeapon", "grenadeWeapon", "missileWeapon",
    // "powerWeapon", "projectileWeapon" or "weapon": the kind's defaults, then the element's
    // keys. Any other name throws "Invalid weapon model \"<name>\".".
    static std::unique_ptr<WeaponModel> create(const ferun::core::Serializable::Node& node);
};

} // namespace brennix::world
