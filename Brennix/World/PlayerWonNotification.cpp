#include "Brennix/World/PlayerWonNotification.h"

namespace brennix::world {

std::string PlayerWonNotification::getImage() const { return "Images/" + getFactionName(findPlayer()) + "/Won"; }

} // namespace brennix::world
