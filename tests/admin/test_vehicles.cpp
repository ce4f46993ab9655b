#include "tests/support/testdb.h"
