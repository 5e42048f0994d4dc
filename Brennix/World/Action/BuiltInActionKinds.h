#pragma once

// The kinds the types give their actors themselves, one line each: KIND(Class, "factoryKey").
// Idle, skip and sleep may also come from data: the factory registers them before every family.
#define BRENNIX_REGISTERED_BUILT_IN_ACTION_KINDS(KIND)                                                                 \
    KIND(Idle, "idle")                                                                                                 \
    KIND(Skip, "skip")                                                                                                 \
    KIND(Sleep, "sleep")

// The unit types' own actions and the factions' map tools, which no data names: KIND(Class).
#define BRENNIX_UNREGISTERED_BUILT_IN_ACTION_KINDS(KIND)                                                               \
    KIND(Appear)                                                                                                       \
    KIND(Disappear)                                                                                                    \
    KIND(Endure)                                                                                                       \
    KIND(Regroup)                                                                                                      \
    KIND(Remove)                                                                                                       \
    KIND(Disband)                                                                                                      \
    KIND(HoldFire)                                                                                                     \
    KIND(Overwatch)                                                                                                    \
    KIND(HoldPosition)                                                                                                 \
    KIND(Heal)                                                                                                         \
    KIND(Capture)                                                                                                      \
    KIND(LowerGround)                                                                                                  \
    KIND(MarkTile)                                                                                                     \
    KIND(RaiseGround)                                                                                                  \
    KIND(RemoveFeature)                                                                                                \
    KIND(AddBuilding)                                                                                                  \
    KIND(AddFeature)                                                                                                   \
    KIND(AddUnit)
