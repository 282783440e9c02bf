#include "serialport.h"

// The port's meta-object lives in this object file, so users of the port do not pull in
// the meta-objects of the other platform classes.
#include "moc_serialport.cpp"
