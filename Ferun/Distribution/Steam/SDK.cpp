#include "Ferun/Distribution/Steam/SDK.h"

#include <algorithm>

namespace ferun::distribution::steam {

namespace {

std::size_t indexOf(RecordKind kind) { return static_cast<std::size_t>(kind); }

} // namespace

std::size_t SDK::getCallbackCount(RecordKind kind) const
{
    const std::vector<CallbackSlot*>& slots = callbacks[indexOf(kind)];
    return static_cast<std::size_t>(std::count_if(slots.begin(), slots.end(), [](const CallbackSlot* slot) {
        return slot != nullptr;
    }));
}

void SDK::add(CallbackSlot& slot) { callbacks[indexOf(slot.kind)].push_back(&slot); }

void SDK::remove(CallbackSlot& slot)
{
    std::vector<CallbackSlot*>& slots = callbacks[indexOf(slot.kind)];
    const auto found = std::find(slots.begin(), slots.end(), &slot);
    if (found == slots.end()) {
        return;
    }
    if (deliveryDepth > 0) {
        *found = nullptr;
        removedDuringDelivery = true;
    } else {
        slots.erase(found);
    }
}

void SDK::add(CallResultSlot& slot) { callResults.push_back(&slot); }

void SDK::remove(CallResultSlot& slot)
{
    const auto found = std::find(callResults.begin(), callResults.end(), &slot);
    if (found != callResults.end()) {
        callResults.erase(found);
    }
}

void SDK::deliverRecord(RecordKind kind, const void* record)
{
    // Handlers may register and unregister (an owner destroyed by a handler), and may throw:
    // the depth and the list are put right on every way out.
    struct Depth {
        SDK& sdk;
        explicit Depth(SDK& sdk) : sdk(sdk) { ++sdk.deliveryDepth; }
        ~Depth()
        {
            if (--sdk.deliveryDepth == 0 && sdk.removedDuringDelivery) {
                sdk.compact();
            }
        }
    } depth(*this);
    std::vector<CallbackSlot*>& slots = callbacks[indexOf(kind)];
    // Only the handlers registered when the delivery began.
    const std::size_t count = slots.size();
    for (std::size_t index = 0; index < count; ++index) {
        if (CallbackSlot* slot = slots[index]) {
            slot->run(record);
        }
    }
}

bool SDK::completeCall(RecordKind kind, CallID call, const void* record, bool ioFailure)
{
    if (call == noCall) {
        return false;
    }
    const auto found = std::find_if(callResults.begin(), callResults.end(), [&](const CallResultSlot* slot) {
        return slot->kind == kind && slot->pending == call;
    });
    if (found == callResults.end()) {
        return false;
    }
    // Cleared first: the handler may start the next call in the same slot.
    CallResultSlot& slot = **found;
    slot.pending = noCall;
    slot.run(record, ioFailure);
    return true;
}

void SDK::compact()
{
    removedDuringDelivery = false;
    for (std::vector<CallbackSlot*>& slots : callbacks) {
        slots.erase(std::remove(slots.begin(), slots.end(), nullptr), slots.end());
    }
}

} // namespace ferun::distribution::steam
