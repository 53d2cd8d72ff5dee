// Compiled as the picture room's own sources are: it must not find SDL.
#include <SDL.h>

#include "host/picture/Image.h"
