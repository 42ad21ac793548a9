// The game's component types, registered by the names layouts use.
#pragma once

void RegisterGameComponents();
