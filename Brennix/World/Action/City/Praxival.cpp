#include "Brennix/World/Action/City/Praxival.h"
