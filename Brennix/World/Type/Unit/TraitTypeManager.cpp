#include "Brennix/World/Type/Unit/TraitTypeManager.h"

#include "Brennix/Constants.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace brennix::world {

namespace {

// The strongly connected parts of a graph, by Tarjan's walk kept on a stack of its own (a chain
// of a mod's thousands of traits would overflow the thread's): each node's part number.
std::vector<std::size_t> findParts(const std::vector<std::vector<std::size_t>>& next)
{
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    const std::size_t count = next.size();
    std::vector<std::size_t> order(count, none);
    std::vector<std::size_t> low(count, 0);
    std::vector<std::size_t> part(count, none);
    std::vector<bool> onStack(count, false);
    std::vector<std::size_t> stack;
    std::vector<std::pair<std::size_t, std::size_t>> walk; // node, next edge to follow
    std::size_t visited = 0;
    std::size_t parts = 0;
    for (std::size_t root = 0; root < count; ++root) {
        if (order[root] != none) {
            continue;
        }
        walk.emplace_back(root, 0);
        order[root] = low[root] = visited++;
        stack.push_back(root);
        onStack[root] = true;
        while (!walk.empty()) {
            auto& [node, edge] = walk.back();
            if (edge < next[node].size()) {
                const std::size_t target = next[node][edge++];
                if (order[target] == none) {
                    order[target] = low[target] = visited++;
                    stack.push_back(target);
                    onStack[target] = true;
                    walk.emplace_back(target, 0);
                } else if (onStack[target]) {
                    low[node] = std::min(low[node], order[target]);
                }
                continue;
            }
            const std::size_t done = node;
            walk.pop_back();
            if (!walk.empty()) {
                low[walk.back().first] = std::min(low[walk.back().first], low[done]);
            }
            if (low[done] == order[done]) {
                std::size_t member = none;
                do {
                    member = stack.back();
                    stack.pop_back();
                    onStack[member] = false;
                    part[member] = parts;
                } while (member != done);
                ++parts;
            }
        }
    }
    return part;
}

// The shortest way from the node back to itself within its part: the nodes after it, the last
// being the node again.
std::vector<std::size_t> findCycle(const std::vector<std::vector<std::size_t>>& next,
                                   const std::vector<std::size_t>& part, std::size_t start)
{
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> previous(next.size(), none);
    std::vector<std::size_t> queue{start};
    for (std::size_t at = 0; at < queue.size(); ++at) {
        const std::size_t node = queue[at];
        for (const std::size_t target : next[node]) {
            if (part[target] != part[start] || previous[target] != none) {
                continue;
            }
            previous[target] = node;
            if (target == start) {
                std::vector<std::size_t> cycle{start};
                for (std::size_t step = node; step != start; step = previous[step]) {
                    cycle.push_back(step);
                }
                std::reverse(cycle.begin(), cycle.end());
                return cycle;
            }
            queue.push_back(target);
        }
    }
    return {};
}

} // namespace

TraitTypeManager::TraitTypeManager(World& world) : WorldResourceManager<TraitType>(world, traitsPrefix) {}

TraitTypeManager::~TraitTypeManager() = default;

void TraitTypeManager::checkLoaded()
{
    // Two nodes per type, by name: its arrival (2i) and its departure (2i + 1); an edge for
    // each trait a list of the one adds (to that type's arrival) or removes (its departure).
    // Each name is asked once (it comes as a copy), not twice per comparison.
    std::vector<std::pair<std::string, const TraitType*>> named;
    named.reserve(getAll().size());
    for (const TraitType* type : getAll()) {
        named.emplace_back(type->getName(), type);
    }
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const TraitType*> types;
    types.reserve(named.size());
    std::map<const TraitType*, std::size_t> indexOf;
    for (std::size_t index = 0; index < named.size(); ++index) {
        types.push_back(named[index].second);
        indexOf.emplace(types[index], index);
    }
    std::vector<std::vector<std::size_t>> next(types.size() * 2);
    for (std::size_t index = 0; index < types.size(); ++index) {
        for (const bool arrival : {true, false}) {
            const auto list = arrival ? TraitType::ModifierList::OnTraitAddedModifiers
                                      : TraitType::ModifierList::OnTraitRemovedModifiers;
            for (const auto& [type, adds] : types[index]->getTraitChanges(list)) {
                const auto found = indexOf.find(type);
                if (found != indexOf.end()) {
                    next[index * 2 + (arrival ? 0 : 1)].push_back(found->second * 2 + (adds ? 0 : 1));
                }
            }
        }
    }
    // A removal only acts on a trait that is there, so a chain of removals ends; a cycle through
    // an arrival may not.
    const std::vector<std::size_t> part = findParts(next);
    // Only a part of more than one node, or a node with an edge to itself, holds a cycle: the
    // search for one (a walk over the whole graph) is left out for every other node, which with
    // thousands of traits made the check quadratic.
    std::vector<std::size_t> partSizes(next.size(), 0);
    for (const std::size_t member : part) {
        ++partSizes[member];
    }
    const auto mayCycle = [&](std::size_t node) {
        return partSizes[part[node]] > 1 || std::find(next[node].begin(), next[node].end(), node) != next[node].end();
    };
    for (std::size_t index = 0; index < types.size(); ++index) {
        if (!mayCycle(index * 2)) {
            continue;
        }
        const std::vector<std::size_t> cycle = findCycle(next, part, index * 2);
        if (cycle.empty()) {
            continue;
        }
        std::string chain = "\"" + types[index]->getName() + "\" added";
        for (const std::size_t node : cycle) {
            chain += ", then \"" + types[node / 2]->getName() + (node % 2 == 0 ? "\" added" : "\" removed");
        }
        FERUN_THROW(types[index]->getPath().string() +
                    ": the lists of its arrival and departure lead back to adding it: " + chain + ".");
    }
}

} // namespace brennix::world
