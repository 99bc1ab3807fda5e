#pragma once

// The window class icon, an icon group with 16 to 256 pixel images.
#define IDI_APP_ICON 101
