#pragma once

#include <string>

/// Every AdIDs field, the six order lists as comma lists, the reader's checkAdmob, the
/// promotion lists and whether an ad caller was created, one "name=value" line each. Valid
/// whether or not the configuration reader still exists. Holds no pass phrase.
std::string dumpAdIDs();
