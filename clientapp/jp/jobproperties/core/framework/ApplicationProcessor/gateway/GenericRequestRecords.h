#pragma once

namespace quarn_ap_internal_framework {

// The records the gateway's generic requests hand to their transactions, which define what they
// read and write; the gateway passes them on untouched.
struct CDataFileSystemItem;
struct CDataServerFileNames;
class ArchiveJobInfo;
class CDataAddressBook;
class CDataConcatenateJobs;
class CDataConsumables;
class CDataDeleteJobs;
class CDataDeleteObject;
class CDataDeviceKeys;
class CDataDeviceKeysDefaultValues;
class CDataFileTransfer;
class CDataGlobalResources;
class CDataImportArchiveJob;
class CDataImportJob;
class CDataJobOrderInfo;
class CDataMailBoxObjectList;
class CDataObjectAttributes;
class CDataPrintPages;
class CDataRenameObject;
class CDataReorderJobs;
class CDataSFTPValidation;
class CDataScanInitiation;
class CDataScanJobList;
class CDataScanRetrieval;
class CDataScanServerAttributes;
class CDataShareUnShareObject;
class CDataTabTemplates;
class CDataTrayAlignment;
class CDataUserList;
class CDataVirtualPrinter;
class UnarchiveJobInfo;

} // namespace quarn_ap_internal_framework
