-- System parameters per company and factory; the program reads them by English name.
create table SYS_Parm (
  compid varchar(2) not null,
  factid varchar(2) not null,
  ParmNo integer,
  pEnName varchar(50) not null,
  pCnName varchar(100),
  pType integer,
  pValue1 varchar(255),
  pValue2 varchar(255),
  pValue3 varchar(255),
  pValue4 varchar(255),
  pValue5 varchar(255),
  pValue6 varchar(255),
  pValue7 varchar(255),
  pValue8 varchar(255),
  pValue9 varchar(255),
  pUseVal integer,
  pUse text,
  pDesc text,
  pNameCHT varchar(100),
  pNameENG varchar(100),
  pReadOnly varchar(1),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, factid, pEnName)
);

create view VDv_parm as
select compid, factid, ParmNo, pEnName as PEnName, pCnName, pType, pUseVal,
       pValue1, pValue2, pValue3, pValue4, pValue5, pValue6, pValue7, pValue8, pValue9
from SYS_Parm;
