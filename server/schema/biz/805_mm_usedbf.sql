-- Consumption per mix: the rows of a consumption document by mixing station (fscbt), mix
-- (fphbno), grade (ftpz) and material, written by the import (cType '自动转入'). fbcfsc is the
-- volume of the distinct batches (mixer and batch number) of the row, m³; pbqty and qty are the
-- standard and actual quantities, tonnes.
create table MM_UsedBF (
  ID @AUTOID,
  useid varchar(30) not null,
  cType varchar(20),
  fscbt varchar(10),
  fphbno varchar(30),
  matid varchar(20),
  ftpz varchar(20),
  fbcfsc numeric(18,2),
  pbqty numeric(18,4),
  qty numeric(18,4),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME
);
create index if not exists ix_mm_usedbf_useid on MM_UsedBF (useid);

-- The per-mix page of the consumption screen: a document's rows by station and mix with the
-- standard and actual tonnes of each material code of the control systems side by side. The
-- volume of a station and mix is the sum over its grades of the largest volume of a material row
-- (the material that went into every batch).
create view VMM_UsedBF as
select p.useid, p.fscbt as "拌台", p.fphbno as "配比编号", v.vol as "生产方量",
  p."AE01(标准)", p."AE01(实际)",
  p."AE02(标准)", p."AE02(实际)",
  p."AE06(标准)", p."AE06(实际)",
  p."AE07(标准)", p."AE07(实际)",
  p."AE08(标准)", p."AE08(实际)",
  p."AE12(标准)", p."AE12(实际)",
  p."AE13(标准)", p."AE13(实际)",
  p."AE16(标准)", p."AE16(实际)",
  p."AE19(标准)", p."AE19(实际)",
  p."C1(标准)", p."C1(实际)",
  p."C2(标准)", p."C2(实际)",
  p."C5(标准)", p."C5(实际)",
  p."F1(标准)", p."F1(实际)",
  p."F2(标准)", p."F2(实际)",
  p."G1(标准)", p."G1(实际)",
  p."G2(标准)", p."G2(实际)",
  p."G3(标准)", p."G3(实际)",
  p."G4(标准)", p."G4(实际)",
  p."K(标准)", p."K(实际)",
  p."S1(标准)", p."S1(实际)",
  p."S2(标准)", p."S2(实际)"
from (select useid, fscbt, fphbno,
  sum(case when matid = 'AE01' then pbqty end) as "AE01(标准)",
  sum(case when matid = 'AE01' then qty end) as "AE01(实际)",
  sum(case when matid = 'AE02' then pbqty end) as "AE02(标准)",
  sum(case when matid = 'AE02' then qty end) as "AE02(实际)",
  sum(case when matid = 'AE06' then pbqty end) as "AE06(标准)",
  sum(case when matid = 'AE06' then qty end) as "AE06(实际)",
  sum(case when matid = 'AE07' then pbqty end) as "AE07(标准)",
  sum(case when matid = 'AE07' then qty end) as "AE07(实际)",
  sum(case when matid = 'AE08' then pbqty end) as "AE08(标准)",
  sum(case when matid = 'AE08' then qty end) as "AE08(实际)",
  sum(case when matid = 'AE12' then pbqty end) as "AE12(标准)",
  sum(case when matid = 'AE12' then qty end) as "AE12(实际)",
  sum(case when matid = 'AE13' then pbqty end) as "AE13(标准)",
  sum(case when matid = 'AE13' then qty end) as "AE13(实际)",
  sum(case when matid = 'AE16' then pbqty end) as "AE16(标准)",
  sum(case when matid = 'AE16' then qty end) as "AE16(实际)",
  sum(case when matid = 'AE19' then pbqty end) as "AE19(标准)",
  sum(case when matid = 'AE19' then qty end) as "AE19(实际)",
  sum(case when matid = 'C1' then pbqty end) as "C1(标准)",
  sum(case when matid = 'C1' then qty end) as "C1(实际)",
  sum(case when matid = 'C2' then pbqty end) as "C2(标准)",
  sum(case when matid = 'C2' then qty end) as "C2(实际)",
  sum(case when matid = 'C5' then pbqty end) as "C5(标准)",
  sum(case when matid = 'C5' then qty end) as "C5(实际)",
  sum(case when matid = 'F1' then pbqty end) as "F1(标准)",
  sum(case when matid = 'F1' then qty end) as "F1(实际)",
  sum(case when matid = 'F2' then pbqty end) as "F2(标准)",
  sum(case when matid = 'F2' then qty end) as "F2(实际)",
  sum(case when matid = 'G1' then pbqty end) as "G1(标准)",
  sum(case when matid = 'G1' then qty end) as "G1(实际)",
  sum(case when matid = 'G2' then pbqty end) as "G2(标准)",
  sum(case when matid = 'G2' then qty end) as "G2(实际)",
  sum(case when matid = 'G3' then pbqty end) as "G3(标准)",
  sum(case when matid = 'G3' then qty end) as "G3(实际)",
  sum(case when matid = 'G4' then pbqty end) as "G4(标准)",
  sum(case when matid = 'G4' then qty end) as "G4(实际)",
  sum(case when matid = 'K' then pbqty end) as "K(标准)",
  sum(case when matid = 'K' then qty end) as "K(实际)",
  sum(case when matid = 'S1' then pbqty end) as "S1(标准)",
  sum(case when matid = 'S1' then qty end) as "S1(实际)",
  sum(case when matid = 'S2' then pbqty end) as "S2(标准)",
  sum(case when matid = 'S2' then qty end) as "S2(实际)"
  from MM_UsedBF group by useid, fscbt, fphbno) p
join (select useid, fscbt, fphbno, sum(vol) as vol
  from (select useid, fscbt, fphbno, ftpz, max(fbcfsc) as vol from MM_UsedBF group by useid, fscbt, fphbno, ftpz) g
  group by useid, fscbt, fphbno) v
  on v.useid = p.useid and v.fscbt = p.fscbt and v.fphbno = p.fphbno;
