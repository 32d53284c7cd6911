// The document window's data connection.
#include "editor/ui/Child.h"

#include "printing/RSCatcher.h"

TDataBaseConnector* TChild::Connector() { return dynamic_cast<TDataBaseConnector*>(FData.get()); }
