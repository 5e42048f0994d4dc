// 10,000 particles on one core: one frame of a particle system (age and move, four affectors,
// sort back to front, write the quads) beside a bare sort of the same particles' depths, which
// is the least any back-to-front drawing costs; the ratio is the frame over the bare sort. The
// bytes the frame's mesh uploads are counted beside them.
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/ParticleAffector.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Video/Mesh.h"

#include "Support/BenchVideo.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using ferun::bench::secondsSince;

// A dust cloud: colour, scale, gravity and a breeze, as the game's weather effects use.
const char* const affectorsXML =
    "<system><affectors>"
    "<colorAffector><colors><color progress=\"0\" value=\"1 1 1 0\"/><color progress=\"0.2\" value=\"1 1 1 1\"/>"
    "<color progress=\"1\" value=\"0.5 0.5 0.5 0\"/></colors></colorAffector>"
    "<scaleAffector><scales><scale progress=\"0\" value=\"1 1\"/><scale progress=\"1\" value=\"2 2\"/></scales>"
    "</scaleAffector>"
    "<gravityAffector><force value=\"0 0 -0.01\"/></gravityAffector>"
    "<translationAffector><translations><translation progress=\"0\" value=\"0.1 0 0\"/>"
    "<translation progress=\"1\" value=\"0.3 0.1 0\"/></translations></translationAffector>"
    "</affectors></system>";

void BM_ParticleSystemFrame10000(benchmark::State& state)
{
    ferun::scene::Scene scene(ferun::bench::getVideo().get(), nullptr);
    ferun::scene::Camera camera(&scene);
    camera.setPosition(ferun::core::Vector(0, -40, 30));
    camera.lookAt(ferun::core::Vector(0, 0, 0), ferun::core::Vector(0, 0, 1));
    scene.setCamera(&camera);
    ferun::scene::SimpleParticleSystem system(&scene);
    boost::property_tree::ptree tree;
    std::istringstream xml(affectorsXML);
    boost::property_tree::read_xml(xml, tree);
    system.deserialize(*tree.begin());

    // Lives long enough that none dies while the benchmark runs, so every frame has 10,000.
    ferun::core::Random::seed(1);
    std::vector<ferun::scene::Particle>& particles = system.getParticles();
    particles.resize(10000);
    for (ferun::scene::Particle& particle : particles) {
        particle.position = ferun::core::Vector(ferun::core::Random::getReal(-20.0f, 20.0f),
                                                ferun::core::Random::getReal(-20.0f, 20.0f),
                                                ferun::core::Random::getReal(0.0f, 10.0f));
        particle.direction = ferun::core::Vector(0, 0, 1);
        particle.speed = ferun::core::Random::getReal(0.0f, 0.5f);
        particle.lifetime = 1e6f;
        particle.age = ferun::core::Random::getReal(0.0f, 1e6f);
        particle.size = ferun::core::Vector(0.5f, 0.5f, 1, 1);
    }

    double frameSeconds = 0;
    double sortSeconds = 0;
    std::vector<float> depths(particles.size());
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        system.update(0.016);
        frameSeconds += secondsSince(start);
        // The peer: the same squared distances, sorted far to near on their own.
        const ferun::core::Vector& eye = camera.getPosition();
        for (std::size_t index = 0; index < particles.size(); ++index) {
            depths[index] = (eye - particles[index].position).getLengthSquared();
        }
        start = Clock::now();
        std::sort(depths.begin(), depths.end(), std::greater<float>());
        sortSeconds += secondsSince(start);
        benchmark::DoNotOptimize(depths.data());
    }
    const double iterations = static_cast<double>(state.iterations());
    const ferun::video::Mesh& mesh = *system.getMesh();
    state.counters["particles"] = static_cast<double>(particles.size());
    state.counters["frame_us"] = 1e6 * frameSeconds / iterations;
    state.counters["bare_sort_us"] = 1e6 * sortSeconds / iterations;
    state.counters["ratio"] = frameSeconds / sortSeconds;
    state.counters["uploaded_bytes_per_frame"] =
        static_cast<double>(mesh.getVertices().getData().size() * sizeof(float) +
                            mesh.getIndices()->getData().size() * sizeof(std::uint32_t));
}
BENCHMARK(BM_ParticleSystemFrame10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
