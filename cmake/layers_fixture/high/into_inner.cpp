#include "low/inner/above_its_parent.h"
