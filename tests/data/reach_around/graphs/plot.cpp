#include "graphs/plotframe.h"
#include "results/resultfile.h"
