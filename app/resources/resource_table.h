// The program's compiled resources (vmr.rc), which its program image carries.
#pragma once

struct ResourceTable;
extern const ResourceTable vmr_resource_table;
