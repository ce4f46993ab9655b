-- Number formats of the alert items (code list 预警关键字编号格式).
insert into pub_BaseData (idnum, ctype, code, codename) values
  (16001, '预警关键字编号格式', '1', '前缀+流水号')
on conflict do nothing;
