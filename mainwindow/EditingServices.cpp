/*
 * Writes one log line marking the named command as not yet built.
 */
#include "mainwindow/EditingServices.h"

#include "model/support/Log.h"

void LogNotBuiltYet(const std::string& name)
{
    WriteLog(name + " - not built yet", 1, 1);
}
