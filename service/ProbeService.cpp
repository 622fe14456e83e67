/*
 * Supplies the service's description from the translation catalogue, with an English fallback
 * text.
 */
#include "ProbeService.h"

#include "translation/DorTranslation.h"

std::string ProbeServiceDescription() {
    return Translate("pas.probeadmin.servicerequired",
                     "This service is required for collecting data for VELK 7");
}
