// Compiled as the picture room's own sources are: it must not find the window's headers.
#include "host/picture/Image.h"
#include "host/window/WindowDisplay.h"
