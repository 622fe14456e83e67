#pragma once

#include "environment/ProductIdentity.h"

#include <string>

// The service's description in the catalogue's language, as its installation writes it.
std::string ProbeServiceDescription();
