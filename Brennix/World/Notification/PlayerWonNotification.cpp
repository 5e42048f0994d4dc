#include "Brennix/World/Notification/PlayerWonNotification.h"

namespace brennix::world {

std::string PlayerWonNotification::getImage() const { return "Images/" + getFactionName(findPlayer()) + "/Won"; }

} // namespace brennix::world
