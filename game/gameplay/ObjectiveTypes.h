#pragma once
// Kinds of objective. Only Kill has behaviour: hit reports count only during a Kill objective.

enum class ObjectiveTypes : int { Secure = 0, Kill = 1, Rescue = 2 };
