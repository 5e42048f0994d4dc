#pragma once

#include "Brennix/Scene/Feature/GeneratedMesh.h"
#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Ferun/Scene/SimpleModel.h"

namespace brennix::world {
class ClusterMinesModel;
}

namespace brennix::scene::feature {

// A minefield: 25 mines on a 5 x 5 grid 32 units apart around the tile centre, each moved up
// to 8 units off its grid point, lying flat on the slope at a drawn heading; one mesh in the
// shared "Features" queue, laid out by the tile's own generator. Removed during play the tile
// erupts in explosions.
class ClusterMines : public GenericFeature<ferun::scene::SimpleModel> {
public:
    ClusterMines(Scene& scene, const world::Feature& feature, const world::ClusterMinesModel& model);

    void refresh() override;
    void disappear() override;

private:
    GeneratedMesh generated;
};

} // namespace brennix::scene::feature
