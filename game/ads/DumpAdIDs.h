#pragma once

#include <string>

/// Every AdIDs field, the six order lists, the reader's own values (checkAdmob, Account_UR,
/// Game_UR), whether the ad caller and the promotion loader were created, the ready flags
/// of the network adapters, the mediation's state and the frame-rate decider's record, one
/// "name=value" line each. Texts and lists are written as JSON ("", [] and [""] differ).
/// Valid whether or not the configuration reader or the ad caller exist. Holds no pass phrase.
std::string dumpAdIDs();
