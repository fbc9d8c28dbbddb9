#include "BookletPages.h"
