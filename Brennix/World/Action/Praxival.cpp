#include "Brennix/World/Action/Praxival.h"
