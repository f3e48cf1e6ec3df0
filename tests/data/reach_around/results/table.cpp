#include "engine/formula.h"
