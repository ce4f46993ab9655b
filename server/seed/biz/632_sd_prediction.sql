-- Numbering of the cases: AJ + the date YYMMDD + a serial of four digits, twelve characters, so an
-- accepted case keeps its number as the contract's.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('案件付款预估', 'Sd_Order_Prediction', 'ordid', 'AJ', '', '前缀+YYMMDD+流水号', 4, '01')
on conflict do nothing;

-- The submission states of a case (code list 送审状态) and the pick lists of the case screen.
insert into pub_BaseData (idnum, ctype, code, codename) values
  (6321, '送审状态', '0', '未送审'),
  (6322, '送审状态', '1', '已送审'),
  (6323, '送审状态', '2', '已承接')
on conflict do nothing;

insert into pub_GenQueryData (djlx, compid, fld1Name, fld1Caption, fld2Name, fld2Caption, Par1Name, Par2Name, TabName, CWhere) values
  ('送审状态', '01', 'code', '代号', 'codename', '描述', 'code', 'codename', 'pub_BaseData', 'and ctype = ''送审状态'''),
  ('砼强度列表', '01', 'strength', '砼强度', 'memo', '说明', 'strength', 'memo', 'pub_strength', '')
on conflict do nothing;
